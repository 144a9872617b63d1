#pragma once
// A text field. A tap focuses it (the on-screen keyboard shows); typed text goes through its
// content type and character limit; Return submits a single-line field (onSubmit, then
// onEndEdit as it loses focus); a press elsewhere ends editing (onEndEdit).
#include <string>
#include <string_view>

#include "engine/ui/Key.h"
#include "engine/ui/Event.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class TextInput : public Selectable, public IPointerClickHandler {
  public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Handle<Label> textComponent;  // shows the text (masked for passwords)
    Handle<Label> placeholder;    // shown while the text is empty
    int characterLimit = 0;       // in UTF-16 units, never splitting a character as seen; 0 = no limit
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    char32_t asteriskChar = U'*';

    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    Event<std::string> onSubmit;
    Event<std::string> onSelect;
    Event<std::string> onDeselect;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the character limit) and fires onValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    int caretPosition() const { return caret_; }

    bool isFocused() const { return focused_; }
    // The field that has focus (typed text and keys go to it), or null.
    static TextInput* focused();
    // Forgets the focus without callbacks (a new runtime starts with none).
    static void ClearFocus();
    void ActivateInputField();
    void DeactivateInputField();
    void Select() { ActivateInputField(); }

    // Typed text at the caret, filtered by content type and limit (nothing when read-only).
    void Type(std::string_view typed);
    void ProcessKey(Key key);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool Accepts(char32_t c, const std::u32string& current, int at) const;
    void Apply(std::u32string value, bool notify);
    void Refresh();
    void Submit();

    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace engine
