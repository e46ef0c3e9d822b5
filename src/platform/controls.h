// The window's controls as plain objects. Handlers read and change these
// objects only; a view bound to a control mirrors every change on screen and
// writes the operator's changes back before it calls a handler.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class ControlProperty {
  Caption,
  Text,
  Items,
  ItemIndex,
  Checked,
  Enabled,
  Focus,
  LinesAdded,  // one or more lines were added at the end
  Lines,       // the lines were replaced
};

class TControl;

class ControlObserver {
 public:
  virtual ~ControlObserver() = default;
  virtual void ControlChanged(TControl& control, ControlProperty property) = 0;
};

class TControl {
 public:
  TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl() = default;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Asks the view to move the input focus here; remembered for views bound later.
  void SetFocus();
  bool FocusRequested() const { return focusRequested_; }

  // At most one observer; null unbinds.
  void Bind(ControlObserver* observer) { observer_ = observer; }

 protected:
  void Changed(ControlProperty property);

 private:
  bool enabled_ = true;
  bool focusRequested_ = false;
  ControlObserver* observer_ = nullptr;
};

class TLabel : public TControl {
 public:
  explicit TLabel(std::string caption = "") : caption_(std::move(caption)) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 private:
  std::string caption_;
};

class TButton : public TControl {
 public:
  explicit TButton(std::string caption) : caption_(std::move(caption)) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 private:
  std::string caption_;
};

class TSpeedButton : public TButton {
 public:
  TSpeedButton(std::string caption, std::string hint)
      : TButton(std::move(caption)), hint_(std::move(hint)) {}
  const std::string& Hint() const { return hint_; }

 private:
  std::string hint_;
};

struct EditStyle {
  bool readOnly = false;
  char passwordChar = '\0';  // '\0': the text is shown as it is
};

class TEdit : public TControl {
 public:
  explicit TEdit(EditStyle style = {}) : style_(style) {}

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  bool ReadOnly() const { return style_.readOnly; }
  char PasswordChar() const { return style_.passwordChar; }

 private:
  EditStyle style_;
  std::string text_;
};

// A combo box whose text can also be typed.
class TComboBox : public TControl {
 public:
  const std::vector<std::string>& Items() const { return items_; }
  void AddItem(const std::string& item);
  void AddItem(std::string&& item);
  void ClearItems();

  // -1 when no item is selected.
  int ItemIndex() const { return itemIndex_; }
  // Selects the item and shows its text; -1 clears the selection and the text.
  // Changing the selection this way does not count as the operator's change.
  void SetItemIndex(int index);

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  std::string text_;
};

class TRadioButton : public TControl {
 public:
  explicit TRadioButton(std::string caption) : caption_(std::move(caption)) {}

  const std::string& Caption() const { return caption_; }
  bool Checked() const { return checked_; }
  // Checking a button clears the other buttons of its group.
  void SetChecked(bool checked);

  // Puts the buttons into one group.
  static void Group(const std::vector<TRadioButton*>& buttons);

 private:
  std::string caption_;
  bool checked_ = false;
  std::vector<TRadioButton*> group_;
};

// Multi-line text shown as lines.
class TMemo : public TControl {
 public:
  explicit TMemo(std::vector<std::string> lines = {}) : lines_(std::move(lines)) {}

  const std::vector<std::string>& Lines() const { return lines_; }
  void AddLine(const std::string& line);
  void SetLines(std::vector<std::string> lines);

 private:
  std::vector<std::string> lines_;
};

// The settings of a file-open dialog; a view shows it.
class TOpenDialog {
 public:
  struct Options {
    bool hideReadOnly = false;
    bool noValidate = false;
    bool createPrompt = false;
    bool noTestFileCreate = false;
    bool enableSizing = false;
  };
  TOpenDialog(std::string fileName, Options options)
      : fileName_(std::move(fileName)), options_(options) {}

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& fileName) { fileName_ = fileName; }
  const Options& Settings() const { return options_; }

 private:
  std::string fileName_;
  Options options_;
};

}  // namespace platform
