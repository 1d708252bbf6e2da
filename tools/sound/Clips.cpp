/*
 * Holds the recipes of the sound effects as data: each clip has a name, a kind, a length in
 * seconds, a loop flag and a list of layers that are rendered elsewhere. Small functions return
 * the layers of sounds that recur, such as a shot, a detonation or a bell, and Join strings such
 * lists together. Build fills the table once, and EffectClips hands out that same table on each
 * call. Gains matter only relative to the other layers of a clip, since the finished clip is
 * scaled to the loudness of its kind.
 */
#include "tools/sound/Clips.h"

#include <utility>

namespace sfx {

namespace {

using Layers = std::vector<Layer>;

// Takes the first list by value, so the caller's lists stay unchanged. The order is kept, which
// matters twice: Burst treats the last layer as the echo, and the noise seed of a layer depends on
// its index.
Layers Join(Layers a, const Layers& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A small-arms report: the supersonic crack, the muzzle's body, a low thump and the field's echo.
Layers Shot(float crackHz, float body, float tail, float thump = 0.7f) {
    // The echo must stay the last layer, because Burst repeats all the others and stretches only
    // that one. `body` and `tail` set the lengths of the muzzle and echo layers, while the crack
    // and the thump keep fixed ones.
    return {
        Noise().Bp(crackHz, 0, 0.8f).Env(0.0005f, 0.06f),
        Noise().Lp(1800, 400).Env(0.001f, body).Gain(0.8f).Drive(2),
        Tone(Wave::Sine, 150).Sweep(50, 0.08f).Env(0.001f, 0.12f).Gain(thump),
        Brown().Lp(500).At(0.02f).Env(0.01f, tail).Gain(0.6f),
    };
}

// Automatic fire: every part of the shot but its echo repeats; the echo carries the whole burst.
Layers Burst(Layers shot, int count, float every, float vary) {
    // The bound i + 1 leaves out the last layer. The list needs at least one layer, since back()
    // below is undefined on an empty one.
    for (size_t i = 0; i + 1 < shot.size(); ++i)
        shot[i].Rattle(count, every, vary);
    // The hold spans the time from the first shot to the last: 6 shots 0.085 apart give 5 * 0.085
    // = 0.425 seconds.
    shot.back().hold = every * static_cast<float>(count - 1);
    return shot;
}

// A detonation: the blast front, the rumble, the pressure thump and falling debris.
Layers Boom(float thumpHz, float decay, float bright) {
    // One decay scales all four layers, so a longer blast keeps its proportions. Boom(60, 1.5,
    // 3500) gives 0.75 for the front, 1.5 for the rumble, 0.9 for the thump and 1.2 for the
    // debris; the thump starts at 120 Hz and sweeps to 36.
    return {
        Noise().Lp(bright, 150).Env(0.001f, decay * 0.5f).Drive(3),
        Brown().Lp(350, 80).Env(0.004f, decay).Gain(1.2f).Drive(1.5f),
        Tone(Wave::Sine, thumpHz * 2).Sweep(thumpHz * 0.6f, 0.25f).Env(0.001f, decay * 0.6f).Gain(0.9f),
        Crackle(40).Lp(2500).At(0.05f).Env(0.05f, decay * 0.8f).Gain(0.4f),
    };
}

// Struck metal: a few inharmonic partials ringing briefly.
Layers Clank(float hz, float at, float gain) {
    // The second partial lies at 1.48 times the first, so 420 Hz is joined by 621.6 Hz. The ratio
    // is far from a whole number, which keeps the pair from blending into one musical note.
    return {
        Tone(Wave::Square, hz).Bp(hz, 0, 6).At(at).Env(0.001f, 0.3f).Gain(gain),
        Tone(Wave::Square, hz * 1.48f).Bp(hz * 1.48f, 0, 6).At(at).Env(0.001f, 0.2f).Gain(gain * 0.6f),
    };
}

// A heavy body meeting the ground.
Layers Thud(float hz, float decay, float at = 0.0f) {
    // The tone drops to 55 percent of its pitch, from 80 Hz to 44 for example. The noise shares
    // the start time and has a shorter decay, so it marks the contact while the tone carries the
    // weight.
    return {
        Tone(Wave::Sine, hz).Sweep(hz * 0.55f, 0.1f).At(at).Env(0.002f, decay),
        Noise().Lp(500).At(at).Env(0.002f, decay * 0.7f).Gain(0.7f).Drive(2),
    };
}

// A bell-like chime for rewards.
Layers Bell(float hz, float at, float gain = 1.0f) {
    // The upper partials, at 2.76 and 5.4 times the pitch, are quieter and shorter, so the strike
    // is bright and the plain tone rings on. A bell at 1046.5 Hz has its second partial near 2888.
    return {
        Tone(Wave::Sine, hz).At(at).Env(0.002f, 0.5f).Gain(gain),
        Tone(Wave::Sine, hz * 2.76f).At(at).Env(0.001f, 0.15f).Gain(0.3f * gain),
        Tone(Wave::Sine, hz * 5.4f).At(at).Env(0.001f, 0.06f).Gain(0.15f * gain),
    };
}

// One bugle note: a bright reed-like tone that opens up after its attack.
Layers Bugle(float hz, float at, float length, float gain = 1.0f) {
    // The filter limits are multiples of the pitch, 784 to 1960 Hz for a note at 392, so high and
    // low notes open up alike. Both layers take the same start and length, so they sound as one
    // note.
    return {
        Tone(Wave::Saw, hz)
            .Lp(hz * 2, hz * 5)
            .Glide(0.06f)
            .At(at)
            .For(length)
            .Env(0.02f, 0)
            .Vibrato(5.5f, 0.004f)
            .Release(0.06f)
            .Gain(gain),
        Tone(Wave::Triangle, hz).At(at).For(length).Env(0.02f, 0).Release(0.06f).Gain(0.5f * gain),
    };
}

// A spoken grunt: a falling glottal buzz through two vowel formants.
Layers Grunt(float hz, float length, float at = 0.0f) {
    // The bands stay at 650 and 1100 Hz while the pitch falls to 63 percent, from 150 Hz to 94.5
    // for example. Fixed bands over a moving pitch are what make the buzz sound like a voice.
    return {
        Tone(Wave::Saw, hz).Sweep(hz * 0.63f, length).Bp(650, 0, 2).At(at).Env(0.01f, length).Gain(0.9f),
        Tone(Wave::Saw, hz)
            .Sweep(hz * 0.63f, length)
            .Bp(1100, 0, 3)
            .At(at)
            .Env(0.01f, length * 0.8f)
            .Gain(0.4f),
    };
}

// The order here is the order in which ClipNames lists the effects. Names must be unique, because
// RenderSound stops at the first match and a second clip of that name would not be reached.
std::vector<ClipSpec> Build() {
    std::vector<ClipSpec> c;
    // The loop flag defaults to false; the car and tank engines are the two clips that set it.
    auto add = [&](const char* name, Kind kind, float seconds, Layers layers, bool loop = false) {
        c.push_back({name, kind, seconds, loop, std::move(layers)});
    };

    // Small arms.
    add("rifle_shot", Kind::Shot, 0.9f, Shot(2500, 0.15f, 0.6f));
    add("pistol_shot", Kind::Shot, 0.6f, Shot(3200, 0.08f, 0.35f, 0.4f));
    // The extra layer comes after the echo, so this list could not be passed to Burst as it
    // stands: the added crack would be held in place of the echo.
    add("sniper_shot", Kind::Shot, 1.4f,
        Join(Shot(2200, 0.2f, 1.1f), {Noise().Hp(4000).Env(0.0003f, 0.03f).Gain(0.8f)}));
    // The last shot falls at 0.425 seconds, which leaves the rest of the 1.2 seconds for the echo.
    add("mg_burst", Kind::Shot, 1.2f, Burst(Shot(2600, 0.09f, 0.6f), 6, 0.085f, 0.3f));
    // Eight shots 0.06 apart span 0.42 seconds, about as long as the machine gun's six, but the
    // fire is faster and each shot is shorter.
    add("smg_burst", Kind::Shot, 1.0f, Burst(Shot(3400, 0.05f, 0.4f, 0.5f), 8, 0.06f, 0.3f));
    add("shotgun_blast", Kind::Shot, 0.9f,
        {Noise().Lp(3000, 600).Env(0.001f, 0.25f).Drive(3), Brown().Lp(400).Env(0.003f, 0.5f),
         Tone(Wave::Sine, 90).Sweep(40, 0.1f).Env(0.001f, 0.2f).Gain(0.8f),
         Brown().Lp(500).At(0.03f).Env(0.01f, 0.6f).Gain(0.5f)});

    // Guns, rockets and fire.
    add("cannon_fire", Kind::Blast, 1.8f, Boom(60, 1.5f, 3500));
    // The clank starts 0.03 seconds in, so it follows the blast front instead of merging with it.
    add("tank_cannon", Kind::Blast, 1.8f, Join(Boom(55, 1.4f, 3000), Clank(420, 0.03f, 0.3f)));
    add("mortar_launch", Kind::Shot, 0.8f,
        {Tone(Wave::Sine, 320).Sweep(140, 0.05f).Env(0.001f, 0.18f),
         Noise().Bp(900).Env(0.001f, 0.12f).Gain(0.6f), Brown().Lp(300).Env(0.005f, 0.5f).Gain(0.5f),
         Tone(Wave::Triangle, 210).Env(0.002f, 0.25f).Gain(0.3f)});
    add("rocket_launch", Kind::Shot, 1.4f,
        {Noise().Lp(2000).Env(0.001f, 0.1f), Noise().Bp(600, 3000, 1.2f).Env(0.15f, 1.0f, 0.4f).Gain(0.8f),
         Brown().Lp(250).Env(0.05f, 1.2f).Gain(0.8f)});
    add("rocket_fly", Kind::Whistle, 1.5f,
        {Noise().Bp(2200, 900, 3).Env(0.3f, 1.5f, 0.6f),
         Tone(Wave::Saw, 180).Sweep(120).Lp(800).Env(0.3f, 1.5f, 0.6f).Gain(0.25f)});
    add("flame_burst", Kind::Shot, 1.2f,
        {Noise().Lp(3000).Env(0.001f, 0.08f).Gain(0.5f),
         Brown().Lp(900, 500).Env(0.06f, 1.4f, 0.5f).Gain(1.2f).Drive(1.5f),
         Noise().Bp(1500, 0, 0.7f).Env(0.05f, 1.0f, 0.4f).Tremolo(13, 0.5f).Gain(0.3f),
         Crackle(60).Hp(1500).Env(0.05f, 1.0f, 0.4f).Gain(0.5f)});
    add("club_smash", Kind::Impact, 0.6f,
        Join(Thud(110, 0.25f), {Crackle(200).Bp(1800).Env(0.005f, 0.2f).Gain(0.5f)}));

    // Incoming.
    add("shell_whistle", Kind::Whistle, 1.6f,
        {Tone(Wave::Sine, 1700)
             .Sweep(600, 1.5f)
             .For(1.55f)
             .Env(0.2f, 0)
             .Vibrato(9, 0.01f)
             .Release(0.1f)
             .Gain(0.8f),
         Noise().Bp(1700, 600, 4).Glide(1.5f).For(1.55f).Env(0.2f, 0).Release(0.1f).Gain(0.3f)});
    // The second tone is 1.5 times the first at both ends, 1950 to 1300 and 570 to 380, so the
    // interval holds through the fall. The noise band travels between the main tone's pitches in
    // the same 1.9 seconds; change the three together.
    add("bomb_fall", Kind::Whistle, 2.0f,
        {Tone(Wave::Sine, 1300).Sweep(380, 1.9f).For(1.95f).Env(0.3f, 0).Vibrato(6, 0.012f).Release(0.1f),
         Tone(Wave::Sine, 1950).Sweep(570, 1.9f).For(1.95f).Env(0.3f, 0).Release(0.1f).Gain(0.15f),
         Noise().Bp(1300, 380, 4).Glide(1.9f).For(1.95f).Env(0.3f, 0).Release(0.1f).Gain(0.25f)});
    add("explosion_small", Kind::Blast, 1.4f, Boom(70, 1.0f, 4000));
    // The added layers start at 0.06 and 0.3 seconds, so the low rumble and the late debris build
    // up behind the front.
    add("explosion_big", Kind::Blast, 2.6f,
        Join(Boom(45, 2.2f, 3000), {Brown().Lp(200).At(0.06f).Env(0.01f, 1.8f).Gain(0.8f).Drive(2),
                                    Crackle(80).Bp(1500).At(0.3f).Env(0.1f, 1.8f).Gain(0.4f)}));

    // Gas.
    add("gas_hiss", Kind::Hiss, 1.6f,
        {Noise().Hp(2500).Env(0.15f, 1.5f, 0.6f),
         Noise().Bp(5000, 0, 0.8f).Env(0.15f, 1.5f, 0.6f).Tremolo(7, 0.3f).Gain(0.4f)});
    add("gas_fade", Kind::Hiss, 1.8f,
        {Noise().Hp(1800, 900).Env(0.05f, 1.8f), Brown().Lp(300).Env(0.1f, 1.5f).Gain(0.3f)});

    // Vehicles and aircraft; the engines loop while a vehicle drives.
    add("engine_car", Kind::Engine, 2.0f,
        {Tone(Wave::Saw, 42).Lp(380, 0, 1.2f).Tremolo(28, 0.5f).Gain(0.8f),
         Tone(Wave::Square, 84).Lp(250).Gain(0.3f), Noise().Bp(1200, 0, 0.8f).Gain(0.06f),
         Brown().Lp(200).Tremolo(1.5f, 0.2f).Gain(0.4f)},
        true);
    // The tones at 30 and 60 Hz make 60 and 120 whole cycles in the 2 seconds, so each meets
    // itself where the loop restarts. Pick new pitches or a new length with that in mind.
    add("engine_tank", Kind::Engine, 2.0f,
        {Tone(Wave::Saw, 30).Lp(220, 0, 1.5f).Tremolo(15, 0.4f), Brown().Lp(150).Gain(0.6f),
         Crackle(18).Bp(1100, 0, 2).Gain(1.2f), Tone(Wave::Square, 60).Lp(180).Gain(0.3f)},
        true);
    // The quieter saw runs from 240 to 160 Hz, twice the main one at both ends, so it stays an
    // octave above. This clip swells and fades once and does not loop.
    add("aircraft", Kind::Engine, 3.0f,
        {Tone(Wave::Saw, 120).Sweep(80).Lp(1000, 600).Env(1.2f, 2.0f).Tremolo(30, 0.5f),
         Noise().Bp(800, 400).Env(1.2f, 2.0f).Gain(0.35f),
         Tone(Wave::Saw, 240).Sweep(160).Lp(1500).Env(1.2f, 2.0f).Gain(0.2f)});

    // Deaths.
    add("death_soldier", Kind::Impact, 0.8f,
        Join(Join(Grunt(150, 0.3f), Thud(90, 0.2f, 0.25f)),
             {Crackle(150).Bp(2500).At(0.27f).Env(0.005f, 0.15f).Gain(0.3f)}));
    add("death_burn", Kind::Impact, 1.2f,
        Join({Brown().Lp(700).Env(0.02f, 1.1f).Drive(1.5f), Crackle(90).Hp(1200).Env(0.02f, 1.2f)},
             Grunt(130, 0.6f)));
    add("death_heavy", Kind::Impact, 1.4f,
        Join(Join(Thud(70, 0.6f), Clank(310, 0.1f, 0.4f)), Clank(470, 0.3f, 0.3f)));
    // The two clanks come at 0.4 and 0.7 seconds, after the blast front, like parts landing one
    // after the other.
    add("death_vehicle", Kind::Blast, 2.0f,
        Join(Join(Boom(55, 1.6f, 3500), Clank(330, 0.4f, 0.3f)), Clank(510, 0.7f, 0.25f)));
    add("death_boss", Kind::Blast, 2.6f,
        Join(Boom(40, 2.2f, 2500),
             {Tone(Wave::Saw, 90).Sweep(45, 1.5f).Bp(500, 0, 2).Env(0.05f, 1.8f).Gain(0.6f)}));

    // Drops onto the field.
    add("drop_infantry_1", Kind::Impact, 0.5f,
        {Noise().Lp(700).Env(0.002f, 0.08f).Rattle(3, 0.07f, 0.3f),
         Tone(Wave::Sine, 120).Sweep(70, 0.05f).Env(0.001f, 0.08f).Rattle(3, 0.07f, 0.3f).Gain(0.6f),
         Crackle(120).Bp(3000, 0, 1.5f).Env(0.005f, 0.3f).Gain(0.4f)});
    // Both repeated layers use the same count and spacing, so the thud and its noise fall
    // together; change them as a pair.
    add("drop_infantry_2", Kind::Impact, 0.5f,
        {Noise().Lp(500).Env(0.002f, 0.1f).Rattle(2, 0.11f, 0.3f),
         Tone(Wave::Sine, 100).Sweep(60, 0.05f).Env(0.001f, 0.1f).Rattle(2, 0.11f, 0.3f).Gain(0.6f),
         Noise().Bp(1800, 0, 3).At(0.18f).Env(0.001f, 0.04f).Gain(0.7f)});
    add("drop_heavy", Kind::Impact, 0.8f, Join(Thud(80, 0.35f), Clank(260, 0.02f, 0.35f)));
    add("drop_vehicle", Kind::Impact, 1.2f,
        Join(Thud(80, 0.35f), {Tone(Wave::Saw, 45)
                                   .Sweep(90, 0.5f)
                                   .Lp(400)
                                   .At(0.1f)
                                   .Env(0.1f, 0.9f, 0.3f)
                                   .Tremolo(30, 0.4f)
                                   .Gain(0.7f)}));
    add("drop_air", Kind::Engine, 1.4f,
        {Tone(Wave::Saw, 110).Sweep(85).Lp(900).Env(0.4f, 1.2f, 0.3f).Tremolo(24, 0.4f).Gain(0.6f),
         Noise().Bp(900, 500, 0.8f).Env(0.4f, 1.2f, 0.3f).Gain(0.4f)});
    add("drop_gas", Kind::Impact, 1.0f,
        Join(Clank(350, 0, 0.8f),
             {Noise().Lp(600).Env(0.001f, 0.1f), Noise().Hp(3000).At(0.1f).Env(0.1f, 0.8f).Gain(0.5f)}));
    // Two soft steps 0.15 apart come first, then two clicks at 0.4 and 0.45 seconds, the second
    // one lower.
    add("drop_mine", Kind::Impact, 0.7f,
        {Noise().Lp(900).Env(0.005f, 0.1f).Rattle(2, 0.15f, 0.2f),
         Tone(Wave::Square, 1800).Bp(1800, 0, 4).At(0.4f).Env(0.0005f, 0.03f).Gain(0.6f),
         Tone(Wave::Square, 1500).Bp(1500, 0, 4).At(0.45f).Env(0.0005f, 0.03f).Gain(0.5f)});

    // Signals of the battle.
    add("war_horn", Kind::Signal, 2.6f,
        {Tone(Wave::Saw, 110)
             .Lp(400, 1300)
             .Glide(0.15f)
             .For(0.7f)
             .Env(0.06f, 0)
             .Vibrato(5, 0.004f)
             .Release(0.08f),
         Tone(Wave::Saw, 220).Lp(600, 1800).Glide(0.15f).For(0.7f).Env(0.06f, 0).Release(0.08f).Gain(0.3f),
         Tone(Wave::Saw, 146.83f)
             .Lp(450, 1500)
             .Glide(0.2f)
             .At(0.75f)
             .For(1.8f)
             .Env(0.08f, 0)
             .Vibrato(5, 0.005f)
             .Release(0.5f),
         Tone(Wave::Saw, 293.66f)
             .Lp(700, 2000)
             .Glide(0.2f)
             .At(0.75f)
             .For(1.8f)
             .Env(0.08f, 0)
             .Release(0.5f)
             .Gain(0.3f),
         Noise().Bp(1200).Env(0.02f, 0.1f).Gain(0.1f)});
    // Two blasts: one of 0.22 seconds from the start and one from 0.3 to 0.9. Each tone has a
    // noise layer with the same start and length, so a change of timing must be made in both.
    add("whistle", Kind::Signal, 1.0f,
        {Tone(Wave::Sine, 2900).Vibrato(32, 0.03f).Tremolo(32, 0.4f).For(0.22f).Env(0.01f, 0).Release(0.02f),
         Tone(Wave::Sine, 2900)
             .Vibrato(32, 0.03f)
             .Tremolo(32, 0.4f)
             .At(0.3f)
             .For(0.6f)
             .Env(0.01f, 0)
             .Release(0.05f),
         Noise().Bp(2900, 0, 6).For(0.22f).Env(0.01f, 0).Gain(0.15f),
         Noise().Bp(2900, 0, 6).At(0.3f).For(0.6f).Env(0.01f, 0).Release(0.05f).Gain(0.15f)});
    // Four rising notes, G, C, E and G, start 0.2 seconds apart and last 0.18, which leaves a
    // short gap between them. The last is held from 0.6 to 1.6, inside the clip's 1.8 seconds.
    add("victory_ours", Kind::Signal, 1.8f,
        Join(Join(Bugle(392.0f, 0.0f, 0.18f), Bugle(523.25f, 0.2f, 0.18f)),
             Join(Bugle(659.26f, 0.4f, 0.18f), Bugle(783.99f, 0.6f, 1.0f))));
    // The call ends on a chord: three notes start together at 1.75 seconds, the two lower ones at
    // half gain so the top note leads. They are held to 2.85, which leaves room for their release
    // before the end at 3.0.
    add("victory", Kind::Signal, 3.0f,
        Join(Join(Join(Bugle(523.25f, 0.0f, 0.2f), Bugle(523.25f, 0.25f, 0.2f)),
                  Join(Bugle(523.25f, 0.5f, 0.2f), Bugle(659.26f, 0.75f, 0.45f))),
             Join(Join(Bugle(523.25f, 1.25f, 0.2f), Bugle(659.26f, 1.5f, 0.2f)),
                  Join(Bugle(783.99f, 1.75f, 1.1f),
                       Join(Bugle(261.63f, 1.75f, 1.1f, 0.5f), Bugle(329.63f, 1.75f, 1.1f, 0.5f))))));

    // The interface.
    add("upgrade", Kind::Ui, 0.8f,
        Join(Join(Bell(1046.5f, 0.0f), Bell(1318.5f, 0.08f)),
             Join(Bell(1568.0f, 0.16f), Bell(2093.0f, 0.24f))));
    // At 0.12 seconds this is the shortest clip, 2646 samples, so the closing fade of 220 samples
    // covers its last twelfth.
    add("button_tap", Kind::Ui, 0.12f,
        {Tone(Wave::Sine, 1250).Sweep(900, 0.03f).Env(0.0005f, 0.05f),
         Noise().Bp(3500, 0, 2).Env(0.0003f, 0.012f).Gain(0.5f)});
    add("button_tap_2", Kind::Ui, 0.15f,
        {Tone(Wave::Triangle, 650).Sweep(480, 0.04f).Env(0.0005f, 0.07f),
         Noise().Bp(1800, 0, 2).Env(0.0003f, 0.015f).Gain(0.5f),
         Tone(Wave::Sine, 1300).Env(0.0005f, 0.03f).Gain(0.3f)});
    // The parts follow one another: a creak that sweeps for 0.25 seconds, a thump at 0.28, then
    // three rising bells at 0.35, 0.45 and 0.55. Moving one means moving those after it.
    add("crate_reward", Kind::Ui, 1.2f,
        Join(Join({Tone(Wave::Saw, 180)
                       .Sweep(260, 0.25f)
                       .Bp(900, 0, 4)
                       .Env(0.03f, 0.3f)
                       .Tremolo(35, 0.6f)
                       .Gain(0.5f),
                   Noise().Lp(700).At(0.28f).Env(0.001f, 0.1f),
                   Tone(Wave::Sine, 140).Sweep(80, 0.1f).At(0.28f).Env(0.001f, 0.15f)},
                  Bell(1568.0f, 0.35f, 0.7f)),
             Join(Bell(2093.0f, 0.45f, 0.7f), Bell(2637.0f, 0.55f, 0.7f))));
    // The second, higher note enters 0.05 seconds after the first while that still rings, so the
    // two overlap as a quick upward step.
    add("coin_collection", Kind::Ui, 0.35f,
        {Tone(Wave::Sine, 1975.5f).Env(0.001f, 0.25f), Tone(Wave::Sine, 2637.0f).At(0.05f).Env(0.001f, 0.25f),
         Tone(Wave::Sine, 4200).Env(0.0005f, 0.05f).Gain(0.3f)});
    // Three clicks 0.04 apart end near 0.08 seconds, the thump follows at 0.12, and the three
    // ringing tones start together at 0.15.
    add("cashbox_pickup", Kind::Ui, 0.9f,
        Join({Noise().Bp(2500, 0, 3).Env(0.0005f, 0.02f).Rattle(3, 0.04f, 0.3f),
              Noise().Lp(600).At(0.12f).Env(0.001f, 0.08f)},
             {Tone(Wave::Sine, 2349.3f).At(0.15f).Env(0.001f, 0.7f),
              Tone(Wave::Sine, 5638).At(0.15f).Env(0.001f, 0.25f).Gain(0.3f),
              Tone(Wave::Sine, 3136.0f).At(0.15f).Env(0.001f, 0.5f).Gain(0.4f)}));
    return c;
}

}  // namespace

// The table is built on the first call and kept until the program ends, so the reference and the
// clips in it stay valid for callers. The language makes this first build happen once even if
// several threads call at the same time.
const std::vector<ClipSpec>& EffectClips() {
    static const std::vector<ClipSpec> clips = Build();
    return clips;
}

}  // namespace sfx
