#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Image;
class Text;

// A one-line text entry. A click focuses it (the platform's text input opens); typed text goes in
// at the caret, replacing a selection; Backspace, Delete, the arrows, Home and End edit and move,
// with Shift extending the selection; Ctrl+A selects all, Ctrl+C copies, Ctrl+V pastes. The
// character limit (code points, 0 for none) cuts whatever would go past it, pasted text included.
class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;  // shown while empty
    int characterLimit = 0;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    // The clipboard the desktop provides (none: paste and copy do nothing).
    static inline std::function<std::string()> getClipboard;
    static inline std::function<void(const std::string&)> setClipboard;

    const std::string& GetText() const { return _text; }
    // Sets the text (cut to the limit), caret at its end.
    void SetText(std::string value);
    bool IsFocused() const { return _focused; }
    // Caret and selection anchor as code point indices.
    int CaretPosition() const { return _caret; }
    int SelectionAnchor() const { return _anchor; }
    void Select(int anchor, int caret);
    // Inserts at the caret as typing does.
    void Insert(std::string_view utf8);

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnSubmit() override;
    bool WantsKeys() const override { return _focused; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void _Focus(bool on);
    void _DeleteSelection();
    void _Changed();
    int _Length() const;
    std::string _text;
    int _caret = 0;
    int _anchor = 0;
    bool _focused = false;
    double _blinkStart = 0;
    Ref<Image> _caretImage;
    Ref<Image> _selectionImage;
};

}  // namespace engine
