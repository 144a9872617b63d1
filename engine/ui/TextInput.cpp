/*
 * Edits a line of text by code points while storing it as UTF-8. Typed text and keys work on a
 * decoded copy, and each change of the text goes through Apply, which cuts it, stores it, fixes
 * the caret, redraws the labels and then notifies. The caret is an index into code points, not
 * bytes. Focus is kept twice, as a flag in the field and as one handle shared by all fields, and
 * activation and deactivation change both together.
 */
#include "engine/ui/TextInput.h"

#include <algorithm>

#include "engine/ui/Keyboard.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {
Handle<TextInput> focusedField;
}  // namespace

TextInput* TextInput::focused() { return focusedField.Get(); }
void TextInput::ClearFocus() { focusedField = nullptr; }
namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// A coarse test: everything from U+00C0 up passes, so accented and non-Latin letters are accepted
// without a table.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || c >= 0xC0; }
}  // namespace

void TextInput::SetText(std::string value) { Apply(utf8::Decode(value), true); }

void TextInput::SetTextWithoutNotify(std::string value) { Apply(utf8::Decode(value), false); }

void TextInput::Apply(std::u32string value, bool notify) {
    // Cut before the comparison below, so text that differs only past the limit counts as
    // unchanged.
    if (characterLimit > 0) value = utf8::Utf16Prefix(value, static_cast<size_t>(characterLimit));
    std::string encoded = utf8::Encode(value);
    bool changed = encoded != text_;
    text_ = std::move(encoded);
    caret_ = std::clamp(caret_, 0, static_cast<int>(value.size()));
    // Without focus the caret waits at the end of the text; with focus it keeps its place, clamped
    // to the new length.
    if (!focused_) caret_ = static_cast<int>(value.size());
    Refresh();
    if (changed && notify) onValueChanged.Invoke(text_);
}

void TextInput::Refresh() {
    if (auto* l = textComponent.Get()) {
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            // One mask character for each code point, not for each byte.
            l->SetText(utf8::Encode(std::u32string(utf8::Length(text_), asteriskChar)));
        } else {
            l->SetText(text_);
        }
    }
    if (auto* p = placeholder.Get()) p->enabled = text_.empty();
}

bool TextInput::Accepts(char32_t c, const std::u32string& cur, int at) const {
    // Decided before the control character test, which would refuse every line break.
    if (c == U'\n') return lineType == LineType::MultiLineNewline;
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == U'-' && at == 0 && cur.find(U'-') == std::u32string::npos);
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return true;
            if (c == U'-') return at == 0 && cur.find(U'-') == std::u32string::npos;
            // Point and comma share one allowance: after "1.5" a comma is refused.
            if (c == U'.' || c == U',') return cur.find_first_of(U".,") == std::u32string::npos;
            return false;
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Name:
            return IsLetter(c) || c == U' ' || c == U'-' || c == U'\'';
        case ContentType::EmailAddress:
            if (IsDigit(c) || IsAsciiLetter(c)) return true;
            if (c == U'@') return cur.find(U'@') == std::u32string::npos;
            return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.").find(c) != std::u32string_view::npos;
        default:
            return true;
    }
}

// Inserts character by character, so each one is checked against those before it: typing "1.2.3"
// into an empty decimal field leaves "1.23". Focus is not required here; ProcessKey checks it for
// keys.
void TextInput::Type(std::string_view typed) {
    if (readOnly || !IsInteractable()) return;
    std::u32string cur = utf8::Decode(text_);
    caret_ = std::clamp(caret_, 0, static_cast<int>(cur.size()));
    bool changed = false;
    for (char32_t c : utf8::Decode(typed)) {
        if (!Accepts(c, cur, caret_)) continue;
        cur.insert(cur.begin() + caret_, c);
        // The limit counts UTF-16 units, as a phone's text field does; what passes it is not kept.
        if (characterLimit > 0 && utf8::Utf16Length(cur) > static_cast<size_t>(characterLimit)) {
            // Takes back the character that passed the limit and drops the rest of the input. With
            // limit 3 and "ab", an emoji of two units would make 4, so typing stops.
            cur.erase(cur.begin() + caret_);
            break;
        }
        ++caret_;
        changed = true;
    }
    if (changed) Apply(std::move(cur), true);
}

void TextInput::ProcessKey(Key key) {
    if (!focused_) return;
    std::u32string cur = utf8::Decode(text_);
    caret_ = std::clamp(caret_, 0, static_cast<int>(cur.size()));
    switch (key) {
        case Key::Return:
        case Key::KeypadEnter:
            if (lineType == LineType::MultiLineNewline) {
                // Goes through Type, so read-only and the limit apply to a line break too.
                Type("\n");
            } else {
                Submit();
            }
            return;
        case Key::Escape:
            DeactivateInputField();
            return;
        case Key::Backspace:
            if (readOnly || caret_ == 0) return;
            {
                // A character as seen goes as a whole: an emoji with its modifier, a letter with its accent.
                int from = static_cast<int>(utf8::PreviousClusterStart(cur, static_cast<size_t>(caret_)));
                cur.erase(cur.begin() + from, cur.begin() + caret_);
                // Set before Apply, which only clamps: removing the b of "abc" with the caret at 2
                // would otherwise leave it behind the c.
                caret_ = from;
            }
            Apply(std::move(cur), true);
            return;
        case Key::Delete:
            if (readOnly || caret_ >= static_cast<int>(cur.size())) return;
            // The caret stays, as what follows it moves up to it.
            cur.erase(cur.begin() + caret_, cur.begin() + static_cast<long>(utf8::NextClusterStart(
                                                              cur, static_cast<size_t>(caret_))));
            Apply(std::move(cur), true);
            return;
        case Key::LeftArrow:
            caret_ = static_cast<int>(utf8::PreviousClusterStart(cur, static_cast<size_t>(caret_)));
            return;
        case Key::RightArrow:
            caret_ = static_cast<int>(utf8::NextClusterStart(cur, static_cast<size_t>(caret_)));
            return;
        case Key::Home:
            caret_ = 0;
            return;
        case Key::End:
            caret_ = static_cast<int>(cur.size());
            return;
        case Key::Space:
            Type(" ");
            return;
        default:
            return;
    }
}

void TextInput::Submit() {
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

void TextInput::ActivateInputField() {
    // A tap on a field that already has focus returns here, so its caret stays and onSelect does
    // not fire again.
    if (focused_ || !IsInteractable()) return;
    UiSystem::Ensure();
    // The other field finishes first, so its onEndEdit and onDeselect run before this one takes
    // the focus.
    if (auto* other = focused(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    caret_ = static_cast<int>(utf8::Length(text_));
    focusedField = this;
    if (!readOnly && Keyboard::simulatedHeight > 0) Keyboard::Show();
    onSelect.Invoke(text_);
}

void TextInput::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the events, so a listener that deactivates the field again returns at once
    // and nothing fires twice.
    focused_ = false;
    if (focused() == this) focusedField = nullptr;
    Keyboard::Hide();
    onEndEdit.Invoke(text_);
    onDeselect.Invoke(text_);
}

void TextInput::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void TextInput::OnEnable() { Refresh(); }

void TextInput::OnDisable() { DeactivateInputField(); }

void TextInput::OnDestroy() {
    // Gives up the focus silently, and only if this field still holds it; no events fire during
    // destruction.
    if (focused_ && focused() == this) focusedField = nullptr;
    focused_ = false;
}

}  // namespace engine
