/*
 * Edits a single line of UTF-8 text, with the caret and the selection anchor counted in code
 * points; when the two are equal nothing is selected. Edits decode the text, change it by index
 * and encode it again, and _Changed passes the result to the Text, the placeholder and the
 * listeners. _Focus opens and closes the platform's text input, and Update reads keys only while
 * focused. LateUpdate then places two child images, the caret bar and the selection box, over the
 * laid-out text.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Picks one to four bytes by the size of the code point, with the leading byte holding the top
// bits: U+00E9 is below 0x800 and becomes C3 A9.
std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// One line: control characters (a pasted newline among them) are dropped.
std::u32string Clean(std::string_view utf8) {
    std::u32string s = DecodeUtf8(utf8);
    std::erase_if(s, [](char32_t c) { return c < 0x20 || c == 0x7F; });
    return s;
}

}  // namespace

void InputField::Awake() {
    GameObject* caret = GameObject::Create("Caret", GetGameObject());
    auto* crt = caret->AddComponent<RectTransform>();
    // Anchors and pivot all at the lower-left corner let LateUpdate write positions as plain
    // offsets from the field's own corner. The selection below is set up the same way.
    crt->anchorMin = crt->anchorMax = {0, 0};
    crt->pivot = {0, 0};
    auto* ci = caret->AddComponent<Image>();
    // Keeps the bar from catching clicks meant for the field.
    ci->raycastTarget = false;
    ci->color = {0.1f, 0.1f, 0.08f, 1.0f};
    caret->SetActive(false);
    _caretImage = ci;
    GameObject* sel = GameObject::Create("Selection", GetGameObject());
    auto* srt = sel->AddComponent<RectTransform>();
    srt->anchorMin = srt->anchorMax = {0, 0};
    srt->pivot = {0, 0};
    auto* si = sel->AddComponent<Image>();
    si->raycastTarget = false;
    si->color = {0.55f, 0.62f, 0.8f, 0.6f};
    sel->SetActive(false);
    sel->SetAsFirstSibling();
    _selectionImage = si;
}

// Decodes the whole text on each call, because bytes and code points differ: a lone é counts as 1,
// not 2.
int InputField::_Length() const {
    return static_cast<int>(DecodeUtf8(_text).size());
}

// The limit is applied to code points before encoding, so a multi-byte character is never split.
// Listeners are told even when the text is the same as before, so one that calls SetText on this
// field re-enters it.
void InputField::SetText(std::string value) {
    std::u32string s = Clean(value);
    if (characterLimit > 0 && static_cast<int>(s.size()) > characterLimit)
        s.resize(static_cast<std::size_t>(characterLimit));
    _text = Encode(s);
    _caret = _anchor = static_cast<int>(s.size());
    _Changed();
}

// Out-of-range values are pulled in: Select(2, 99) on five characters gives anchor 2 and caret 5.
// The caret may lie before the anchor, and no event is raised.
void InputField::Select(int anchor, int caret) {
    const int n = _Length();
    _anchor = std::clamp(anchor, 0, n);
    _caret = std::clamp(caret, 0, n);
}

// Erases from the smaller index up to, but not including, the larger: "hello" with anchor 4 and
// caret 1 becomes "ho" with both at 1. It does not call _Changed; Backspace and Delete do that
// themselves.
void InputField::_DeleteSelection() {
    if (_anchor == _caret) return;
    std::u32string s = DecodeUtf8(_text);
    const int a = std::min(_anchor, _caret), b = std::max(_anchor, _caret);
    s.erase(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    _text = Encode(s);
    _caret = _anchor = a;
}

// The selection goes first so that its characters free room under the limit: with limit 5 and two
// of the five characters in "hello" selected, inserting "abc" puts in "ab".
void InputField::Insert(std::string_view utf8) {
    std::u32string add = Clean(utf8);
    _DeleteSelection();
    std::u32string s = DecodeUtf8(_text);
    if (characterLimit > 0) {
        const int room = std::max(characterLimit - static_cast<int>(s.size()), 0);
        if (static_cast<int>(add.size()) > room) add.resize(static_cast<std::size_t>(room));
    }
    if (add.empty()) return;
    s.insert(static_cast<std::size_t>(_caret), add);
    _text = Encode(s);
    _caret = _anchor = _caret + static_cast<int>(add.size());
    _Changed();
}

// The event comes last, so listeners find the Text and the placeholder already up to date.
void InputField::_Changed() {
    if (Text* t = textComponent.Get()) t->SetText(_text);
    if (Text* p = placeholder.Get()) p->GetGameObject()->SetActive(_text.empty());
    onValueChanged.Raise(_text);
}

// Returns at once when the state is unchanged, so overlapping calls from clicks, selection and
// disabling open or close text input once, and onEndEdit is raised once per loss of focus. The
// state is set before the event, so a listener already sees the field unfocused.
void InputField::_Focus(bool on) {
    if (on == _focused) return;
    _focused = on;
    // Restarting the blink shows the caret at once for its first half second.
    _blinkStart = Time::unscaledTime;
    if (on) {
        Input::StartTextInput();
    } else {
        Input::StopTextInput();
        _anchor = _caret;
        onEndEdit.Raise(_text);
    }
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (EventSystem::current != nullptr) EventSystem::current->SetSelected(this);
    // Called directly as well, so a click focuses the field even without an EventSystem; if
    // selection has already done so, this does nothing.
    _Focus(true);
}

void InputField::OnSelect() {
    if (IsInteractable()) _Focus(true);
}

void InputField::OnDeselect() {
    _Focus(false);
}

void InputField::OnSubmit() {
    _Focus(!_focused);
}

// Ends the edit here, so the platform's text input does not stay open for a disabled field.
void InputField::OnDisable() {
    _Focus(false);
}

void InputField::Update() {
    if (!_focused) return;
    if (!IsInteractable()) return _Focus(false);
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    const int n = _Length();
    // Moves the caret, and with Shift leaves the anchor behind to stretch the selection. Without
    // Shift an existing selection collapses to the target. For anchor 1 and caret 4, Left goes to
    // 1, Right to 4, and Shift+Left keeps the anchor and moves the caret to 3.
    auto move = [&](int to) {
        to = std::clamp(to, 0, n);
        if (!shift && _anchor != _caret) {
            _caret = _anchor = to;
            return;
        }
        _caret = to;
        if (!shift) _anchor = _caret;
        _blinkStart = Time::unscaledTime;
    };
    if (ctrl && Input::GetKeyDown(KeyCode::A)) Select(0, n);
    if (ctrl && Input::GetKeyDown(KeyCode::C) && setClipboard && _anchor != _caret) {
        const std::u32string s = DecodeUtf8(_text);
        const int a = std::min(_anchor, _caret), b = std::max(_anchor, _caret);
        setClipboard(Encode(s.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a))));
    }
    if (ctrl && Input::GetKeyDown(KeyCode::V) && getClipboard) Insert(getClipboard());
    // Ctrl blocks typed characters so that a shortcut does not also enter its letter.
    if (!ctrl && !Input::inputString().empty()) Insert(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        // With nothing selected, the character before the caret is selected and then deleted like
        // any selection: "abc" with the caret at 3 becomes "ab" with it at 2. At position 0
        // nothing is deleted and no event is raised.
        if (_anchor == _caret && _caret > 0) _anchor = _caret - 1;
        const bool had = _anchor != _caret;
        _DeleteSelection();
        if (had) _Changed();
    }
    if (Input::GetKeyDown(KeyCode::Delete)) {
        // The same trick forwards: the anchor moves past the next character, so the caret ends
        // where it was.
        if (_anchor == _caret && _caret < n) _anchor = _caret + 1;
        const bool had = _anchor != _caret;
        _DeleteSelection();
        if (had) _Changed();
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow))
        move(!shift && _anchor != _caret ? std::min(_anchor, _caret) : _caret - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow))
        move(!shift && _anchor != _caret ? std::max(_anchor, _caret) : _caret + 1);
    if (Input::GetKeyDown(KeyCode::Home)) move(0);
    if (Input::GetKeyDown(KeyCode::End)) move(n);
    // Handled last, so onEndEdit carries the edits made earlier in the same frame.
    if (Input::GetKeyDown(KeyCode::Return)) _Focus(false);
}

void InputField::LateUpdate() {
    Text* t = textComponent.Get();
    Image* ci = _caretImage.Get();
    Image* si = _selectionImage.Get();
    if (ci == nullptr || si == nullptr) return;
    const bool show = _focused && t != nullptr;
    // A one-second cycle, on for the first half: 0.3 s after the start shows the caret, 0.7 s
    // hides it.
    const bool blinkOn = std::fmod(Time::unscaledTime - _blinkStart, 1.0) < 0.5;
    // The bar and the selection box exclude each other: one needs an empty selection, the other a
    // non-empty one.
    ci->GetGameObject()->SetActive(show && blinkOn && _anchor == _caret);
    si->GetGameObject()->SetActive(show && _anchor != _caret);
    if (!show) return;
    const RectTransform* own = GetComponent<RectTransform>();
    const RectTransform* trt = t->Rect();
    if (own == nullptr || trt == nullptr) return;
    const Text::Layout& l = t->GetLayout();
    const Rect orr = own->CanvasRect(), tr = trt->CanvasRect();
    // Gives the x of the caret slot before character i. The index is clamped because the layout
    // may hold fewer slots than the text has positions, and an empty layout gives 0.
    auto penX = [&](int i) {
        return l.carets.empty() ? 0.0f
                                : l.carets[static_cast<std::size_t>(
                                               std::clamp(i, 0, static_cast<int>(l.carets.size()) - 1))]
                                      .x;
    };
    const float baseline = l.carets.empty() ? 0.0f : l.carets.front().y;
    Font& f = Fonts::Get(t->FontName());
    const float desc = f.Face().Descent(l.fontSize), asc = f.Face().Ascent(l.fontSize);
    // Converts from the text's rectangle to an offset from the field's corner, then drops to the
    // bottom of the descenders. With the text 4 above the field's bottom, baseline 10, descent 3
    // and ascent 12, the bar starts at 11 and is 15 high.
    const float x0 = tr.x - orr.x, y0 = tr.y - orr.y + baseline - desc;
    auto* crt = ci->Rect();
    crt->anchoredPosition = {x0 + penX(_caret), y0};
    crt->sizeDelta = {2.0f, asc + desc};
    auto* srt = si->Rect();
    const float a = penX(std::min(_anchor, _caret)), b = penX(std::max(_anchor, _caret));
    srt->anchoredPosition = {x0 + a, y0};
    srt->sizeDelta = {b - a, asc + desc};
}

}  // namespace engine
