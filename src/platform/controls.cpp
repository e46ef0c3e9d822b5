#include "platform/controls.h"

#include <utility>

namespace platform {

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Changed(ControlProperty::Enabled);
}

void TControl::SetFocus() {
  focusRequested_ = true;
  Changed(ControlProperty::Focus);
}

void TControl::Changed(ControlProperty property) {
  if (observer_ != nullptr) {
    observer_->ControlChanged(*this, property);
  }
}

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed(ControlProperty::Caption);
}

void TButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed(ControlProperty::Caption);
}

void TEdit::SetText(const std::string& text) {
  text_ = text;
  Changed(ControlProperty::Text);
}

void TComboBox::AddItem(const std::string& item) {
  items_.push_back(item);
  Changed(ControlProperty::Items);
}

void TComboBox::AddItem(std::string&& item) {
  items_.push_back(std::move(item));
  Changed(ControlProperty::Items);
}

void TComboBox::ClearItems() {
  items_.clear();
  itemIndex_ = -1;
  text_.clear();
  Changed(ControlProperty::Items);
}

void TComboBox::SetItemIndex(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) {
    itemIndex_ = -1;
    text_.clear();
  } else {
    itemIndex_ = index;
    text_ = items_[static_cast<std::size_t>(index)];
  }
  Changed(ControlProperty::ItemIndex);
}

void TComboBox::SetText(const std::string& text) {
  text_ = text;
  itemIndex_ = -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == text) {
      itemIndex_ = static_cast<int>(i);
      break;
    }
  }
  Changed(ControlProperty::Text);
}

void TRadioButton::SetChecked(bool checked) {
  if (checked) {
    for (TRadioButton* other : group_) {
      if (other != this && other->checked_) {
        other->checked_ = false;
        other->Changed(ControlProperty::Checked);
      }
    }
  }
  checked_ = checked;
  Changed(ControlProperty::Checked);
}

void TRadioButton::Group(const std::vector<TRadioButton*>& buttons) {
  for (TRadioButton* button : buttons) {
    button->group_ = buttons;
  }
}

void TMemo::AddLine(const std::string& line) {
  lines_.push_back(line);
  Changed(ControlProperty::LinesAdded);
}

void TMemo::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  Changed(ControlProperty::Lines);
}

}  // namespace platform
