"""Readable source tables of the game's default content.

Edit numbers here, then run `python3 tools/content/make_content.py` to rewrite
the shipped files in assets/. Document counts of coins and experience are
written as the player should receive them; the generator converts them to the
document's units (the import scales them up, see make_content.py).
"""

# ---------------------------------------------------------------- resources
COINS, COURAGE, RAGE, XP, FUEL, CASH = 148, 151, 152, 155, 257, 272

# id, item name, display name, sprite, initial count, cap, production rate, production seconds
RESOURCES = [
    (COINS, "COINS", "Coins", "resource_coins", 500, 9999999, 0, 60),
    (COURAGE, "COURAGE", "Courage", "resource_courage", 0, 300, 5, 1),
    (RAGE, "RAGE", "Rage", "resource_rage", 0, 60, 0, 60),
    (XP, "EXPERIENCE", "Experience", "resource_experience", 0, 99999999, 0, 60),
    (FUEL, "FUEL", "Fuel", "resource_fuel", 30, 30, 1, 180),
    (CASH, "CASH", "Cash", "resource_cash", 20, 9999999, 0, 60),
]

# --------------------------------------------------------- boosters (packs)
# id, item name, display name, description, unlock rank, sprite, effect seconds, price (type, amount)
BOOSTER_PACKS = [
    (106, "PRODUCTION_2X", "Double Courage", "Courage flows twice as fast for a while.", 6,
     "booster_production_icon", 20, (CASH, 4)),
    (107, "SHIELD", "Iron Shield", "Your troops take no damage for a few seconds.", 10,
     "booster_shield_icon", 8, (CASH, 6)),
    (108, "ATTACK_2X", "Fury", "Enemy troops take double damage for a while.", 14,
     "booster_attack_icon", 10, (CASH, 6)),
    (649, "REINFORCEMENT", "Reinforcements", "Four free squads march from the rear.", 1,
     "booster_reinforcement_icon", 30, (COINS, 120)),
    (650, "ARTILLERY_SUPPORT", "Barrage", "Two heavy barrages fall on the enemy front.", 4,
     "booster_artillery_icon", 30, (COINS, 150)),
    (651, "MEDIC_KIT", "Field Medic", "Heals every soldier on the field for eight seconds.", 8,
     "booster_medic_icon", 30, (COINS, 150)),
    (711, "TIME_FILLER", "Quick Orders", "Unit buttons recharge twice as fast.", 12,
     "booster_timefiller_icon", 15, (CASH, 3)),
]

# Upgrade price of each of the ten levels of the three upgradable boosters (coins).
BOOSTER_LEVEL_COSTS = {
    108: [150, 300, 500, 800, 1200, 1700, 2300, 3000, 3800, 4800],
    106: [120, 250, 420, 650, 950, 1350, 1850, 2450, 3150, 4000],
    107: [150, 300, 500, 800, 1200, 1700, 2300, 3000, 3800, 4800],
}

# ------------------------------------------------------------- level tables
# Unit upgrade levels: coin price, unlock rank as written (the import multiplies it by 1.8),
# experience paid for the upgrade.
UNIT_LEVELS = [
    (100, 1, 10), (180, 2, 14), (300, 4, 18), (450, 6, 24), (650, 9, 30),
    (900, 12, 36), (1200, 15, 44), (1600, 18, 52), (2100, 22, 60), (2700, 26, 70),
]
# Boss levels: coin price, unlock rank as written, experience.
BOSS_LEVELS = [(0, 1, 0), (600, 6, 40), (1200, 12, 60), (2000, 18, 80), (3000, 24, 100)]

PLAYER_RANKS = 50  # requirements come from the campaign's experience curve

# --------------------------------------------------------------- the units
# Columns of UNITS (one dict per unit, only what differs from the defaults):
#   id, key (Data::SceneItemIDs name), name, dsc, roster ("ground", "air" or None),
#   arrive: the campaign mission after which the unit is offered (rank from the
#       experience curve; vehicles unlock by wins in the first location instead),
#   cost (type, amount), hire (coins, None = free), bc bunch, h/hmx health,
#   hp/hpmx damage, ar/armx range, hs reload, ht burst, ct pause, s speed,
#   gd guard distance, ptn prepare seconds, flags, sounds, render (art: the armature;
#   psn: a prop's sprite sheet; sheet=1: drawn from the sheet composed from the armature;
#   frames=1: drawn from the frame-array sheet exported from the armature), air strike,
#   cap: the live and the simulated opponent's cap; mpcap: the simulated opponent's alone.
# See make_content.py for the key of each column.
GROUND, AIR = "ground", "air"

# Every walking unit's speed `s` below is multiplied by this (bosses keep theirs): the time an
# assault spends crossing open ground decides whether attack or defence wins, and slower
# walking made long battles end in stalemates.
WALK_SPEED_SCALE = 2.6

UNITS = [
    # ---- infantry that advances from trench to trench
    dict(id=56, key="SOLDIER", name="Rifleman", roster=GROUND, arrive=1, hire=None,
         dsc="Cheap riflemen in squads of four. The backbone of every assault.",
         cost=(COURAGE, 20), bc=4, h=60, hmx=120, hp=8, hpmx=15, ar=3.0, armx=3.6, hs=1.0,
         s=0.8, ptn=3, rh=1, walk=1, gr=2, mrl=1, ist=1, snd="rifle", art="Soldier", sheet=1),
    dict(id=57, key="OFFICER", name="Officer", roster=GROUND, arrive=5,
         dsc="Leads three pistol officers and a grenadier. Tougher than riflemen.",
         cost=(COURAGE, 35), bc=4, h=80, hmx=160, hp=10, hpmx=19, ar=3.2, armx=3.8, hs=0.9,
         s=0.8, ptn=5, rh=1, walk=1, gr=3, mrl=3, ist=1, snd="pistol", art="Officer", sheet=1),
    dict(id=59, key="MACHINEGUNGUY", name="Machine Gunner", roster=GROUND, arrive=7,
         dsc="Holds the front trench and mows down anything that charges it.",
         cost=(COURAGE, 40), bc=2, h=90, hmx=180, hp=5, hpmx=9, ar=4.5, armx=5.5, hs=0.25,
         ht=2.5, ct=2.0, s=0.6, gd=0.8, ptn=6, ita=1, walk=1, gr=3, mrl=2, ist=1, snd="mg",
         art="MachineGunner", mpcap=4),
    dict(id=58, key="SNIPER", name="Sniper", roster=GROUND, arrive=10,
         dsc="Picks off gunners and officers from far behind the line. Ignores cover.",
         cost=(COURAGE, 30), bc=1, h=50, hmx=100, hp=35, hpmx=65, ar=7.0, armx=9.0, hs=2.5,
         s=0.6, gd=2.5, ptn=6, walk=1, gr=3, mrl=2, ist=1, snd="sniper", art="Sniper",
         aaf={59: 1, 57: 2, 705: 3, 58: 4}, mpcap=3),
    dict(id=60, key="FLAMETHROWER", name="Flamethrower", roster=GROUND, arrive=16,
         dsc="Burns everyone in a crowded trench. Short reach, heavy tanks.",
         cost=(COURAGE, 45), bc=2, h=110, hmx=220, hp=12, hpmx=22, ar=1.6, armx=2.0, hs=0.3,
         ht=2.0, ct=1.5, sar=1.2, s=0.7, ptn=7, rh=1, walk=1, gr=3, mrl=2, ist=1,
         snd="flame", art="Flamethrower", mpcap=3),
    dict(id=66, key="GAS", name="Gas Cloud", roster=GROUND, arrive=70,
         dsc="A drifting cloud that chokes every unmasked soldier, friend or foe.",
         cost=(COURAGE, 50), bc=1, h=1, hmx=1, hp=6, hpmx=11, ar=5.0, armx=6.0, hs=1.0,
         ht=12, sars=0.6, s=0.5, ptn=14, rh=1, at=1, cb=0, walk=1, iabu=0, iag=0, gr=0,
         mrl=0, snd="gas", art="GasCloud", cap=1),
    dict(id=255, key="STROMTROOPER", name="Stormtrooper", roster=GROUND, arrive=24,
         dsc="Elite assault squad: fast, armoured and hard to stop.",
         cost=(COURAGE, 55), bc=3, h=120, hmx=240, hp=14, hpmx=26, ar=3.0, armx=3.6, hs=0.8,
         s=0.95, ptn=7, rh=1, walk=1, gr=4, mrl=2, ist=2, snd="rifle", art="Stormtrooper"),
    dict(id=73, key="ARTILLERY", name="Field Gun", roster=GROUND, arrive=32,
         dsc="Shells the enemy from far behind the lines. Useless against armour.",
         cost=(COURAGE, 70), bc=1, h=150, hmx=300, hp=45, hpmx=80, ar=16.0, armx=18.0, hs=5.0,
         sar=2.4, ip=1, lp="SHELL_FIELD_GUN", s=0.3, gd=5.0, ptn=12, walk=1, gr=5, mrl=3,
         ist=1, et=0.5, snd="cannon", art="FieldGun", cap=2),
    dict(id=410, key="MORTAR_INFANTRY", name="Mortar Team", roster=GROUND, arrive=92,
         dsc="Lobs shells straight into enemy trenches.",
         cost=(COURAGE, 55), bc=2, h=70, hmx=140, hp=30, hpmx=55, ar=12.5, armx=14.5, hs=3.5,
         sar=2.0, ip=1, lp="SHELL_MORTAR", ato=1, s=0.5, gd=3.5, ptn=9, walk=1, gr=3, mrl=2,
         ist=1, snd="mortar", art="MortarTeam"),
    dict(id=252, key="BAZOOKA", name="Rocket Trooper", roster=GROUND, arrive=40,
         dsc="Tank hunters: rockets that punch through armour.",
         cost=(COURAGE, 45), bc=2, h=70, hmx=140, hp=60, hpmx=110, ar=4.5, armx=5.5, hs=3.0,
         ip=1, lp="ROCKET_TROOPER", s=0.7, ptn=8, rh=1, walk=1, gr=3, mrl=2, ist=1,
         snd="rocket", art="RocketTrooper", aaf={295: 1, 263: 2, 695: 3, 259: 4}),
    dict(id=697, key="TRENCH_SHOTGUN", name="Trench Sweeper", roster=GROUND, arrive=108,
         dsc="Shotguns that clear a trench at point-blank range.",
         cost=(COURAGE, 40), bc=3, h=100, hmx=200, hp=28, hpmx=50, ar=1.8, armx=2.2, hs=1.2,
         s=0.85, ptn=6, rh=1, walk=1, gr=3, mrl=2, ist=1, snd="shotgun", art="TrenchSweeper"),
    dict(id=696, key="SMG_TROOPER", name="Raider", roster=GROUND, arrive=116,
         dsc="Fast raiders spraying short bursts on the move.",
         cost=(COURAGE, 45), bc=3, h=85, hmx=170, hp=7, hpmx=13, ar=2.5, armx=3.0, hs=0.2,
         ht=1.5, ct=1.0, s=0.9, ptn=6, rh=1, walk=1, gr=3, mrl=2, ist=1, snd="smg",
         art="Raider"),
    dict(id=408, key="COMMANDO", name="Commando", roster=GROUND, arrive=124,
         dsc="Shielded veterans: bullets barely scratch them, blasts do.",
         cost=(COURAGE, 60), bc=2, h=60, hmx=120, hp=16, hpmx=30, ar=3.0, armx=3.6, hs=0.8,
         hsh=1, s=1.0, ptn=9, rh=1, walk=1, gr=4, mrl=3, ist=4, snd="rifle", art="Commando"),
    dict(id=705, key="GHILLIE_MAN", name="Ghost", roster=GROUND, arrive=66,
         dsc="A camouflaged marksman. Only seen from four paces or closer.",
         cost=(COURAGE, 45), bc=1, h=60, hmx=120, hp=40, hpmx=75, ar=5.0, armx=6.0, hs=3.0,
         s=0.6, ptn=8, rh=1, walk=1, gr=4, mrl=2, ist=1, snd="sniper", art="Ghost", frames=1,
         aaf={58: 1, 59: 2, 57: 3}),
    dict(id=549, key="DOUBLE_FLAMETHROWER", name="Inferno", roster=GROUND, arrive=84,
         dsc="Twin flame tanks on one broad back. Turns a trench into a furnace.",
         cost=(COURAGE, 75), bc=1, h=180, hmx=360, hp=20, hpmx=36, ar=2.0, armx=2.4, hs=0.3,
         ht=2.5, ct=1.5, sar=1.6, s=0.55, ptn=11, rh=1, walk=1, gr=5, mrl=3, ist=1,
         snd="flame", art="Inferno"),
    # ---- vehicles (unlock by wins in the first location)
    dict(id=259, key="JEEP", name="Scout Car", roster=GROUND, arrive=30, vehicle=1,
         dsc="Fast car with a mounted gun. Races over trenches.",
         cost=(COURAGE, 70), bc=1, h=200, hmx=400, hp=8, hpmx=15, ar=3.5, armx=4.2, hs=0.3,
         ht=2.0, ct=1.0, s=1.6, ptn=10, rh=1, at=1, wat=1, walk=1, gr=6, mrl=5, ist=2, et=0.5,
         snd="mg", ws="engine_car", art="ScoutCar", cap=3),
    dict(id=695, key="ARMORED_CAR", name="Armoured Car", roster=GROUND, arrive=45, vehicle=1,
         dsc="Steel-plated car that shrugs off rifle fire.",
         cost=(COURAGE, 110), bc=1, h=350, hmx=700, hp=14, hpmx=26, ar=4.0, armx=4.8, hs=0.5,
         ht=2.5, ct=1.5, s=0.9, ptn=14, rh=1, at=1, wat=1, walk=1, gr=8, mrl=6, ist=2, et=0.5,
         snd="mg", ws="engine_car", art="ArmouredCar", cap=2),
    dict(id=263, key="M4_SHERMAN", name="Battle Tank", roster=GROUND, arrive=62, vehicle=1,
         dsc="Heavy cannon on tracks. Crushes infantry lines.",
         cost=(COURAGE, 160), bc=1, h=700, hmx=1400, hp=60, hpmx=110, ar=6.0, armx=7.0, hs=3.5,
         sar=1.5, ip=1, lp="SHELL_TANK", s=0.5, ptn=20, rh=1, at=1, wat=1, walk=1, gr=10,
         mrl=8, ist=2, et=0.8, snd="tank", ws="engine_tank", art="BattleTank", cap=2),
    dict(id=295, key="MARK_V", name="Landship", roster=GROUND, arrive=88, vehicle=1,
         dsc="A rolling fortress with side guns. Only blasts really hurt it.",
         cost=(COURAGE, 220), bc=1, h=1000, hmx=2000, hp=10, hpmx=18, ar=3.5, armx=4.2,
         hs=0.35, ht=3.0, ct=1.0, hsh=1, s=0.35, ptn=25, rh=1, at=1, wat=1, walk=1, gr=12,
         mrl=10, ist=2, et=1.0, snd="mg", ws="engine_tank", art="Landship", cap=1),
    # ---- drag and drop support (rage)
    dict(id=644, key="MORTAR", name="Mortar Strike", roster=AIR, arrive=1, hire=None,
         dsc="Three mortar rounds on the spot you mark.",
         cost=(RAGE, 5), dd=1, h=1, hmx=1, ptn=6, iabu=0, iag=0, air=(0.6, 3, "0.8", 0.8, 2.0, 30),
         snd="mortar", psn="MortarMarker"),
    dict(id=195, key="GRANADE", name="Grenade", roster=AIR, arrive=4,
         dsc="A hand grenade thrown where you point.",
         cost=(RAGE, 4), dd=1, h=1, hmx=1, sar=2.2, ptn=5, iabu=0, iag=0,
         air=(0, 0, "0", 0, 0, 45), snd="grenade", psn="Grenade"),
    dict(id=251, key="MINE", name="Land Mine", roster=AIR, arrive=13,
         dsc="Buried charge that blows up the first foe to step near it.",
         cost=(RAGE, 3), dd=1, h=1, hmx=1, hp=90, hpmx=160, ar=0.6, armx=0.6, sar=1.8, itr=1,
         ptn=6, iabu=0, iag=0, snd="mine", psn="Mine", cap=4),
    dict(id=250, key="PARATROOPER", name="Paratrooper", roster=AIR, arrive=20,
         dsc="Drops behind the lines and fights until relieved.",
         cost=(RAGE, 8), dd=1, h=150, hmx=300, hp=9, hpmx=17, ar=3.5, armx=4.0, hs=0.8, ht=25,
         ptn=10, gr=2, mrl=1, air=(0, 0, "0.5", 0, 0, 0), snd="rifle", art="Paratrooper"),
    dict(id=294, key="CZECH_HEDGEHOG", name="Steel Barrier", roster=AIR, arrive=48,
         dsc="Steel beams that stop the enemy's advance until torn down.",
         cost=(RAGE, 6), dd=1, h=600, hmx=1200, ptn=10, iag=0, dak=0, psn="SteelBarrier", cap=3),
    dict(id=211, key="GENERATOR", name="Supply Depot", roster=AIR, arrive=76,
         dsc="Turns out a crate of courage every twelve seconds. Tap to collect.",
         cost=(RAGE, 10), dd=1, h=250, hmx=500, ptn=30, iag=0, sit=12, psn="SupplyDepot", cap=1),
    dict(id=646, key="ANTI_TANK", name="Tank Trap Charges", roster=AIR, arrive=52,
         dsc="A walking line of charges that follows an advancing vehicle.",
         cost=(RAGE, 10), dd=1, h=1, hmx=1, ptn=12, iabu=0, iag=0,
         air=(0.5, 4, "0.5", 0.3, 1.2, 90), snd="explosion", psn="ChargeMarker"),
    dict(id=647, key="GAS_AIR", name="Gas Shells", roster=AIR, arrive=72,
         dsc="Gas shells over a wide area.",
         cost=(RAGE, 12), dd=1, h=1, hmx=1, ptn=16, iabu=0, iag=0,
         air=(0.8, 5, "1", 1.2, 2.3, 25), snd="gas", psn="GasMarker"),
    dict(id=141, key="FIGHTER_JET", name="Fighter", roster=AIR, arrive=36,
         dsc="A strafing run along the enemy front.",
         cost=(RAGE, 15), dd=1, iau=1, h=1, hmx=1, atv="0.8:1.4:8", ptn=20, iabu=0, iag=0,
         air=(0.2, 0, "0", 0, 1.0, 25), snd="strafe", art="Fighter", cap=2),
    # Towers are raised where you point, one step ahead of the front, and come down after their
    # time: bought at the base as standing buildings they never moved and nothing reached them,
    # so both sides piled them up until neither could break through.
    dict(id=115, key="MG_TOWER", name="Gun Tower", roster=AIR, arrive=44,
         dsc="A raised machine-gun nest that sweeps the ground around it for thirty seconds.",
         cost=(RAGE, 10), dd=1, h=300, hmx=600, hp=4, hpmx=7, ar=5.0, armx=6.0, hs=0.4, ht=30,
         iab=1, ptn=16, gr=4, mrl=2, air=(0, 0, "0", 0, 0, 0), snd="mg", art="GunTower", cap=2),
    dict(id=90, key="SNIPER_TOWER", name="Watchtower", roster=AIR, arrive=60,
         dsc="A marksman's tower that picks off everything in sight for thirty-five seconds.",
         cost=(RAGE, 12), dd=1, h=250, hmx=500, hp=18, hpmx=32, ar=7.0, armx=8.0, hs=3.0, ht=35,
         iab=1, ptn=18, gr=4, mrl=2, air=(0, 0, "0", 0, 0, 0), snd="sniper", art="Watchtower",
         cap=2),
    dict(id=297, key="PILLBOX", name="Pillbox", roster=AIR, arrive=56,
         dsc="A concrete gun post that fires at everything near it for forty seconds.",
         cost=(RAGE, 12), dd=1, h=500, hmx=1000, hp=6, hpmx=11, ar=4.5, armx=5.5, hs=0.35, ht=40,
         ptn=18, gr=4, mrl=2, air=(0, 0, "0", 0, 0, 0), snd="mg", art="Pillbox", cap=2),
    # unseen by gunfire, she is sent at the enemy's front like a strike; every planted bomb leaves
    # an enemy saboteur where it went off, and like her it leaves the field after 45 seconds, so
    # they never pile up
    dict(id=348, key="SPY_GIRL", name="Saboteur", roster=AIR, arrive=150,
         dsc="Slips across the field and plants a time bomb where you point.",
         cost=(RAGE, 18), dd=1, h=1, hmx=1, s=1.2, walk=1, ht=45, ptn=20, iabu=0, iag=1,
         air=(0, 0, "0", 0, 0, 1), art="Saboteur", cap=1),
    dict(id=411, key="BOMBER", name="Bomber", roster=AIR, arrive=100,
         dsc="Carpets a long stretch of the front with bombs.",
         cost=(RAGE, 25), dd=1, iau=1, h=1, hmx=1, atv="1.0:1.6:6", lp="BOMB_AIR", ptn=35,
         iabu=0, iag=0, air=(0.35, 0, "0", 0, 2.2, 80), snd="bomb", art="Bomber", cap=1),
    # ---- items the game places itself
    dict(id=68, key="MASK", name="Gas Masks", roster=None, arrive=1, hire=None,
         dsc="Every soldier on the field puts on a mask for twenty seconds.",
         cost=(COURAGE, 15), h=1, hmx=1, ptn=4, iabu=0, iag=0, sid=20, psn="GasMask"),
    dict(id=264, key="GRANADE_INFANTRY", name="Grenadier", roster=None, arrive=5, hire=None,
         dsc="Officer squad member who throws grenades into trenches.",
         cost=(COURAGE, 0), bc=1, h=70, hmx=140, hp=18, hpmx=33, ar=3.5, armx=4.0, hs=2.5,
         sar=1.0, s=0.8, ptn=5, rh=1, walk=1, gr=2, mrl=1, ist=1, snd="grenade", art="Grenadier", sheet=1),
    dict(id=74, key="ARTILLERY_CONTROLLER", name="Gun Crew", roster=None, arrive=1, hire=None,
         dsc="The crew that serves a field gun.",
         h=1, hmx=1, iabu=0, iag=0, art="GunCrew"),
    dict(id=76, key="USER_ARTILLERY", name="Creeping Barrage", roster=None, arrive=1, hire=None,
         dsc="A barrage directed by your front officer that creeps towards the enemy.",
         cost=(RAGE, 20), dd=0, h=1, hmx=1, hp=50, hpmx=90, ar=4.0, armx=5.0, hs=0.6, sar=1.8,
         atv="1:2:6", ptn=25, iabu=0, iag=0, req={57: 1}, snd="cannon", psn="BarrageMarker",
         mpcap=2),
    dict(id=648, key="ARTILLERY_AIR", name="Barrage Shells", roster=None, arrive=1, hire=None,
         dsc="The heavy shells of the barrage booster.",
         dd=1, h=1, hmx=1, ptn=1, iabu=0, iag=0, air=(0.4, 6, "1.5", 1.5, 2.0, 55),
         snd="cannon", psn="BarrageMarker"),
    dict(id=349, key="TIME_BOMB", name="Time Bomb", roster=None, arrive=1, hire=None,
         dsc="Goes off three times, three seconds after it is planted.",
         h=1, hmx=1, hp=150, hpmx=280, sar=2.2, sit=3, iabu=0, iag=0, snd="explosion",
         psn="TimeBomb"),
    dict(id=153, key="MONEY_BONUS_ITEM", name="Courage Crate", roster=None, arrive=1, hire=None,
         dsc="Tap it for extra courage.",
         h=1, hmx=1, iabu=0, iag=0, psn="CourageCrate"),
    dict(id=75, key="BUNKER", name="Bunker", roster=None, arrive=1, hire=None,
         dsc="A fortified enemy gun post in no man's land.",
         h=600, hmx=1100, hp=8, hpmx=14, ar=5.0, armx=6.0, hs=0.3, ht=2.5, ct=2.0, iab=1,
         gr=6, mrl=4, dak=0, snd="mg", psn="Bunker"),
    dict(id=643, key="WIRE", name="Barbed Wire", roster=None, arrive=1, hire=None,
         dsc="Slows everyone who pushes through it.",
         h=1, hmx=1, iabu=0, iag=0, dak=0, psn="BarbedWire"),
    # ---- bosses (values at boss level 1 and at the top boss level)
    dict(id=226, key="BOSS_GRUNT", name="Iron Sergeant", roster=None, arrive=1, hire=None, boss=1,
         dsc="A giant of a sergeant with a trench club.",
         h=2500, hmx=4500, hp=30, hpmx=50, ar=3.5, armx=4.0, hs=1.2, sar=0.8, s=0.35, rh=1,
         walk=1, ptn=1, gr=20, mrl=20, snd="club", art="BossIronSergeant"),
    dict(id=248, key="MAD_MARKO", name="Mad Marko", roster=None, arrive=1, hire=None, boss=1,
         dsc="A laughing madman with a flamethrower the size of a stove.",
         h=3200, hmx=5600, hp=22, hpmx=38, ar=2.2, armx=2.6, hs=0.3, ht=2.5, ct=1.5, sar=1.8,
         s=0.3, rh=1, walk=1, ptn=1, gr=20, mrl=20, snd="flame", art="BossMadMarko"),
    dict(id=551, key="WHISKEY_JACK", name="Whiskey Jack", roster=None, arrive=1, hire=None, boss=1,
         dsc="A gunner who never lets go of his trigger or his flask.",
         h=3600, hmx=6400, hp=9, hpmx=15, ar=5.5, armx=6.5, hs=0.15, ht=3.0, ct=1.5, s=0.3,
         rh=1, walk=1, ptn=1, gr=20, mrl=20, snd="mg", art="BossWhiskeyJack"),
    dict(id=552, key="KATYUSHA", name="Rocket Wagon", roster=None, arrive=1, hire=None, boss=1,
         vehicle=1, dsc="A wagon of rocket rails that blankets the field.",
         h=4500, hmx=8000, hp=70, hpmx=120, ar=9.0, armx=11.0, hs=4.0, sar=2.0, ip=1,
         lp="ROCKET_WAGON", s=0.25, rh=1, at=1, wat=1, walk=1, ptn=1, gr=25, mrl=20,
         snd="rocket", ws="engine_tank", art="BossRocketWagon"),
    dict(id=628, key="THUNDER_HUNTER", name="Thunder Hunter", roster=None, arrive=1, hire=None,
         boss=1, vehicle=1, dsc="A super-heavy tank. Only blasts dent its armour.",
         h=5000, hmx=9000, hp=90, hpmx=150, ar=7.0, armx=8.0, hs=3.5, sar=1.5, ip=1,
         lp="SHELL_THUNDER", hsh=1, s=0.25, rh=1, at=1, wat=1, walk=1, ptn=1, gr=25, mrl=20,
         snd="tank", ws="engine_tank", art="BossThunderHunter"),
    dict(id=553, key="MEGA_MAN", name="The Colossus", roster=None, arrive=1, hire=None, boss=1,
         dsc="The last great champion of the enemy: armoured, huge and relentless.",
         h=9000, hmx=15000, hp=60, hpmx=100, ar=3.0, armx=3.5, hs=1.6, sar=1.5, hsh=1, s=0.3,
         rh=1, walk=1, ptn=1, gr=30, mrl=30, snd="club", art="BossColossus"),
]

# Sounds per attack style: attack sound, volume, attack effects, drop sounds, death sound.
SOUND_SETS = {
    "rifle": ("rifle_shot", 0.6, "MuzzleFlashFX", "drop_infantry_1,drop_infantry_2", "death_soldier"),
    "pistol": ("pistol_shot", 0.6, "MuzzleFlashFX", "drop_infantry_1,drop_infantry_2", "death_soldier"),
    "mg": ("mg_burst", 0.5, "MuzzleFlashFX", "drop_infantry_1,drop_infantry_2", "death_soldier"),
    "sniper": ("sniper_shot", 0.8, "SniperFlashFX", "drop_infantry_1", "death_soldier"),
    "flame": ("flame_burst", 0.7, "FlameFX", "drop_infantry_1,drop_infantry_2", "death_burn"),
    "gas": ("gas_hiss", 0.6, "GasCloudFX", "drop_gas", "gas_fade"),
    "cannon": ("cannon_fire", 0.9, "CannonSmokeFX", "drop_heavy", "death_heavy"),
    "mortar": ("mortar_launch", 0.8, "ExplosionFX", "drop_heavy", "death_soldier"),
    "rocket": ("rocket_launch", 0.8, "CannonSmokeFX", "drop_infantry_1", "death_soldier"),
    "shotgun": ("shotgun_blast", 0.7, "MuzzleFlashFX", "drop_infantry_1,drop_infantry_2", "death_soldier"),
    "smg": ("smg_burst", 0.5, "MuzzleFlashFX", "drop_infantry_1,drop_infantry_2", "death_soldier"),
    "tank": ("tank_cannon", 1.0, "CannonSmokeFX", "drop_vehicle", "death_vehicle"),
    "grenade": ("explosion_small", 0.8, "ExplosionFX", "drop_infantry_1", "death_soldier"),
    "mine": ("explosion_small", 0.9, "ExplosionFX", "drop_mine", "death_soldier"),
    "explosion": ("explosion_small", 0.8, "ExplosionFX", "drop_mine", "death_soldier"),
    "strafe": ("mg_burst", 0.6, "BulletImpactFX", "drop_air", "death_vehicle"),
    "bomb": ("explosion_big", 1.0, "ExplosionBigFX", "drop_air", "death_vehicle"),
    "club": ("club_smash", 0.9, "DustFX", "drop_heavy", "death_boss"),
}

# The battlefield of each campaign page of eight missions (1-8, 9-16, ...): trenches, wire belts,
# bunkers. Missions 1-6 have two trenches whatever the page says. Wire stays out of the gap in
# front of the player's first trench; bunkers beyond one per gap double up, from the enemy's end.
# These set the campaign curve once the enemy's level stops rising. Measured with the battle
# harness: more bunkers make a page easier for the player, four or five trenches suit the
# player best (three and six and more are harder: fewer trenches let the enemy through sooner,
# each extra trench holds one more stationary enemy), and long fields with many bunkers end in
# stalemates. Chosen page by page against the harness's table (assets/README.md).
CAMPAIGN_PAGES = [
    # location 1
    (3, 0, 0), (3, 1, 0), (3, 1, 1), (5, 3, 2), (4, 2, 5), (4, 2, 5),
    (5, 3, 4), (4, 2, 5), (5, 3, 6), (5, 2, 3), (5, 3, 6), (4, 2, 5),
    # Gallipoli
    (4, 2, 3), (4, 2, 3), (5, 2, 2), (4, 2, 4),
    # the Somme
    (5, 3, 3), (5, 2, 4), (5, 3, 3), (5, 2, 4), (5, 2, 3),
]

# First-win coins grow with the mission number up to this mission and stay there.
COIN_PAYOUT_TOP = 96

# Enemy levels: unit-level record id to first-location wins from which enemies use it. Enemy
# levels stop growing once the first location is won, so its last step is also the level of every
# Gallipoli and Somme battle.
NPC_LEVEL_WINS = [(1, 14), (2, 26), (3, 50), (4, 62), (5, 72), (6, 82)]

# ---------------------------------------------------------------- projectiles
# key, id, template, arc height, speed, wind-up, align with flight, sound
PROJECTILES = [
    ("SHELL_FIELD_GUN", 7101, "Projectile_Shell", 2.5, 9.0, 0.3, 1, "shell_whistle"),
    ("SHELL_MORTAR", 7102, "Projectile_MortarShell", 3.5, 6.0, 0.2, 1, "shell_whistle"),
    ("ROCKET_TROOPER", 7103, "Projectile_Rocket", 0.3, 12.0, 0.2, 1, "rocket_fly"),
    ("SHELL_TANK", 7104, "Projectile_TankShell", 0.4, 14.0, 0.3, 1, ""),
    ("ROCKET_WAGON", 7105, "Projectile_Rocket", 2.0, 10.0, 0.4, 1, "rocket_fly"),
    ("SHELL_THUNDER", 7106, "Projectile_TankShell", 0.5, 14.0, 0.3, 1, ""),
    ("BOMB_AIR", 7107, "Projectile_Bomb", 0.0, 6.0, 0.0, 0, "bomb_fall"),
]

# ----------------------------------------------------------------- bosses
# boss record id (also the battle's mission number: small ids keep the trench count
# short, and 296 gets three trenches by rule), unit, mission record id, stage template,
# first rank of boss level 1, coins reward.
BOSSES = [
    (296, 226, 4201, "Stage_Boss_Ridge", 5, 400),
    (38, 248, 4202, "Stage_Boss_Village", 10, 600),
    (48, 551, 4203, "Stage_Boss_Farm", 15, 800),
    (62, 552, 4204, "Stage_Boss_Railway", 20, 1000),
    (78, 628, 4205, "Stage_Boss_Quarry", 26, 1300),
    (84, 553, 4206, "Stage_Boss_Citadel", 32, 1700),
]

# ---------------------------------------------------------------- locations
# id, type word, name (the list drops the first nine characters), thumb, legacy wins key,
# first and last mission.
LOCATIONS = [
    (445, "LOCATION_1", "Campaign Western Front", "location_western_front", "wins_western_front", 1, 96),
    (448, "COLDWAR", "Campaign Gallipoli", "location_gallipoli", "wins_gallipoli", 97, 128),
    (449, "INTENSE_WW", "Campaign Somme", "location_somme", "wins_somme", 129, 168),
]
MISSIONS_COUNT = 168

# --------------------------------------------------------------- tutorials
TUTORIALS = [(112, 1, "TUTORIAL_INTRO"), (117, 2, "TUTORIAL_DRAG_N_DROP"), (664, 3, "TUTORIAL_BOOSTER")]

# ---------------------------------------------------------------- dialogues
DIALOGUES = [
    (269, "PLAYER_LINES", [
        "For the regiment!", "Keep your heads down!", "Forward lads!",
        "Hold the line!", "Over the top!", "Medic!\\nWe need a medic!",
        "Fix bayonets!", "Not one step back!",
    ]),
    (271, "ENEMY_LINES", [
        "They are coming!", "Fire at will!", "Hold them at the wire!",
        "Reload!", "Push them back!", "Gas!\\nMasks on!", "For the fatherland!",
    ]),
]

# ------------------------------------------------------------ notifications
# id, name, title, text, from install, lapse, time, day
NOTIFICATIONS = [
    (8101, "FUEL_FULL", "Tanks full", "Your fuel is topped up. The front is waiting, Commander!", 0, 1, 90.0, -1),
    (8102, "COME_BACK_DAY", "The trenches miss you", "Your troops are waiting for orders.", 0, 1, 1440.0, -1),
    (8103, "DAILY_REWARD", "Supplies have arrived", "Collect today's reward at headquarters.", 0, 0, 10.0, 1),
    (8104, "WELCOME_BACK", "Reinforcements ready", "New recruits have joined your regiment.", 1, 0, 4320.0, -1),
]

# ------------------------------------------------------------ daily rewards
# id, name, rewards, gifts, linked rewards
SEVEN_DAYS = [
    (8001, "Day 1", {COINS: 100}, {}, []),
    (8002, "Day 2", {}, {649: 2}, []),
    (8003, "Day 3", {COINS: 250}, {}, []),
    (8004, "Day 4", {CASH: 5}, {}, []),
    (8005, "Day 5", {}, {650: 2, 651: 2}, []),
    (8006, "Day 6", {COINS: 500}, {}, []),
    (8007, "Day 7", {CASH: 20}, {}, [545]),
]

# -------------------------------------------------------------- shop items
# id, name, description, sprite, template, cost, rewards, gifts, linked, discount, best, hot, id text
SHOP = [
    # coin packs (set 286)
    (6001, "Pouch of coins", "500 coins", "shop_coins_1", "ShopItem", (CASH, 10), {COINS: 500}, {}, {}, -1, 0, 0, ""),
    (6002, "Bag of coins", "1200 coins", "shop_coins_2", "ShopItem", (CASH, 20), {COINS: 1200}, {}, {}, 20, 0, 1, ""),
    (6003, "Chest of coins", "3500 coins", "shop_coins_3", "ShopItem", (CASH, 50), {COINS: 3500}, {}, {}, 40, 1, 0, ""),
    (6004, "Vault of coins", "8000 coins", "shop_coins_4", "ShopItem", (CASH, 100), {COINS: 8000}, {}, {}, 60, 0, 0, ""),
    # quartermaster: fuel for coins (set 1001)
    (6011, "Jerrycan", "10 fuel", "shop_fuel_1", "ShopItem", (COINS, 150), {FUEL: 10}, {}, {}, -1, 0, 0, ""),
    (6012, "Fuel drum", "30 fuel", "shop_fuel_2", "ShopItem", (COINS, 400), {FUEL: 30}, {}, {}, 10, 1, 0, ""),
    # boosters (set 658)
    (6021, "Reinforcements x3", "Three reinforcement calls", "booster_reinforcement_icon", "ShopItem", (COINS, 300), {}, {649: 3}, {}, -1, 0, 0, ""),
    (6022, "Barrage x3", "Three barrages", "booster_artillery_icon", "ShopItem", (COINS, 400), {}, {650: 3}, {}, -1, 0, 0, ""),
    (6023, "Field Medic x3", "Three medic kits", "booster_medic_icon", "ShopItem", (COINS, 400), {}, {651: 3}, {}, -1, 0, 0, ""),
    (6024, "Quick Orders x3", "Three quick orders", "booster_timefiller_icon", "ShopItem", (CASH, 8), {}, {711: 3}, {}, -1, 0, 0, ""),
    (6025, "Double Courage x3", "Three double courage", "booster_production_icon", "ShopItem", (CASH, 10), {}, {106: 3}, {}, -1, 0, 0, ""),
    (6026, "Iron Shield x3", "Three iron shields", "booster_shield_icon", "ShopItem", (CASH, 14), {}, {107: 3}, {}, -1, 0, 0, ""),
    (6027, "Fury x3", "Three fury", "booster_attack_icon", "ShopItem", (CASH, 14), {}, {108: 3}, {}, -1, 0, 0, ""),
    # booster combo row (set 694)
    (6031, "Field kit", "Two of every booster", "shop_combo", "ShopItemBoosterCombo", (CASH, 45),
     {}, {106: 2, 107: 2, 108: 2, 649: 2, 650: 2, 651: 2, 711: 2}, {}, 30, 1, 0, ""),
    # crates (set 285)
    (283, "Legendary crate", "Rare boosters and a pile of coins", "crate_legendary_icon", "ShopItem", (CASH, 60), {}, {}, {292: 1}, -1, 1, 0, ""),
    (293, "Military crate", "Boosters, coins and experience", "crate_military_icon", "ShopItem", (COINS, 800), {}, {}, {291: 1}, -1, 0, 0, ""),
    (534, "Booster crate", "A crate full of boosters", "crate_booster_icon", "ShopItem", (CASH, 25), {}, {}, {535: 1}, -1, 0, 1, ""),
    # map packs (set 308); the id text is the map number
    (690, "Gallipoli maps", "The Gallipoli campaign", "map_gallipoli", "ShopItemMapGallipoli", (CASH, 0), {}, {}, {}, -1, 0, 0, "13"),
    (700, "Somme maps", "The Somme campaign", "map_somme", "ShopItemMapSomme", (CASH, 0), {}, {}, {}, -1, 0, 0, "17"),
    # unlock offers (set 701)
    (311, "Landship", "Hire the Landship now", "item_thumb_landship", "ShopItemBonus", (CASH, 150), {}, {}, {311: 1}, -1, 1, 0, ""),
    (347, "Saboteur", "Unlock the Saboteur", "item_thumb_saboteur", "ShopItemBonus", (CASH, 80), {}, {}, {347: 1}, -1, 0, 0, ""),
    (406, "Commando", "Unlock the Commando", "item_thumb_commando", "ShopItemBonus", (CASH, 60), {}, {}, {406: 1}, -1, 0, 0, ""),
    (407, "Mortar Team", "Unlock the Mortar Team", "item_thumb_mortar_team", "ShopItemBonus", (CASH, 60), {}, {}, {407: 1}, -1, 0, 0, ""),
    (709, "Sandbox", "Unlock custom battles", "item_thumb_sandbox", "ShopItemBonus", (CASH, 40), {}, {}, {709: 1}, -1, 0, 1, ""),
    (716, "Trench Sweeper", "Unlock the Trench Sweeper", "item_thumb_trench_sweeper", "ShopItemBonus", (CASH, 50), {}, {}, {716: 1}, -1, 0, 0, ""),
    (718, "Raider", "Unlock the Raider", "item_thumb_raider", "ShopItemBonus", (CASH, 50), {}, {}, {718: 1}, -1, 0, 0, ""),
]

# shop sets and other ordered lists: id, item name, display name, thumb, members
SHOP_SETS = [
    (286, "SHOP_COINS", "Coins", "ShopCoin", [6001, 6002, 6003, 6004]),
    # the crates are sold on the quartermaster tab too: the default shop has no tab for set 285
    (1001, "SHOP_QUARTERMASTER", "Quartermaster", "ShopFreeCoins", [6011, 6012, 293, 283, 534]),
    (658, "SHOP_BOOSTERS", "Boosters", "ShopPacks", [6021, 6022, 6023, 6024, 6025, 6026, 6027]),
    (694, "SHOP_BOOSTER_COMBO", "Combo", "ShopPacks", [6031]),
    (285, "SHOP_CRATES", "Crates", "ShopCrates", [293, 283, 534]),
    (308, "SHOP_MAPS", "Maps", "ShopMaps", [690, 700]),
    (701, "SHOP_BONUS", "Specials", "ShopBonus", [311, 347, 406, 407, 709, 716, 718]),
]

# ------------------------------------------------------------------ crates
# id, item name, sprite, guaranteed, number of random picks, random candidates
CRATES = [
    (291, "MILITARY_CRATE", "crate_military_icon", {COINS: 150}, 2,
     {XP: 60, 649: 2, 650: 2, 651: 2, CASH: 5}),
    (292, "LEGENDARY_CRATE", "crate_legendary_icon", {COINS: 600, CASH: 15}, 3,
     {649: 4, 650: 4, 651: 4, 711: 4, XP: 200}),
    (535, "BOOSTER_CRATE", "crate_booster_icon", {108: 3}, 2,
     {649: 3, 650: 3, 651: 3, 711: 3}),
]

# ---------------------------------------------------------- achievements
# id, name, linked rewards
ACHIEVEMENTS = [
    (7001, "First Victory", {COINS: 100}),
    (7002, "Western Front Veteran", {CASH: 20}),
    (7003, "Gallipoli Veteran", {CASH: 20}),
    (7004, "Somme Veteran", {CASH: 30}),
    (7005, "Giant Slayer", {COINS: 1000}),
]

# ----------------------------------------------------------- other games
OTHER_GAMES = [
    (7201, "Harbour Tycoon", "Build the busiest port on the coast.", {COINS: 50}, "other_game_harbour"),
    (7202, "Sky Courier", "Fly the mail through storms and mountains.", {COINS: 50}, "other_game_courier"),
]

# ----------------------------------------------------------- game numbers
GAME_CONFIGS = [
    ("MONEY_RESOURCE_BONUS_THRESHOLD_L", 25),
    ("MISSION_COST", 3),
    ("CONFIG_HASH_KEY", 1),
    ("MISSIONS_COUNT", MISSIONS_COUNT),
    ("GET_REWARD_BY_AD_MULTIPLYER", 1.5),
    ("OTHER_GAMES_OPEN_REWARD", 50),
    ("RATE_APP_REWARD", 100),
    ("SHARE_APP_REWARD", 50),
]
