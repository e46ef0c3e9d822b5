// The main window's layout: the text measured in the window's font, the
// label column as wide as its longest caption, the settings beside the
// buttons and the journal view filling the rest; and the smallest size at
// which all of it fits.
#include "platform/win32/main_window.h"

#include <algorithm>

#include "app/main_form.h"

namespace platform::win32 {
namespace {

// Layout, in pixels of the client area.
constexpr int kMargin = 8;
constexpr int kRowGap = 6;
constexpr int kColumnGap = 8;
constexpr int kBandGap = 16;  // between the settings and the buttons
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr int kSpeedButtonWidth = 23;
constexpr int kMinimumEditWidth = 200;
constexpr int kMinimumMemoHeight = 80;
constexpr int kComboDropHeight = 200;

}  // namespace

void MainWindow::MeasureText() {
  HDC dc = GetDC(window_);
  HGDIOBJ previous = SelectObject(dc, font_);
  auto width = [dc](const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  textHeight_ = static_cast<int>(metrics.tmHeight);

  // Label2 may take the longer 8.0.4 caption after the window is made.
  labelColumnWidth_ = std::max({width(form_.Label5.Caption()), width(form_.Label2.Caption()),
                                width(kInternalPasswordCaption)}) +
                      4;
  headingWidth_ = width(form_.Label4.Caption()) + 4;
  buttonColumnWidth_ = std::max({width(form_.Button2.Caption()), width(form_.Button4.Caption()),
                                 width(form_.Button1.Caption()), 76}) +
                       24;
  radioWidths_.clear();
  for (const platform::TRadioButton* radio :
       {&form_.RadioButton1, &form_.RadioButton2, &form_.RadioButton3}) {
    // The check circle, its gap and the text.
    radioWidths_.push_back(GetSystemMetrics(SM_CXMENUCHECK) + 8 + width(radio->Caption()));
  }

  SelectObject(dc, previous);
  ReleaseDC(window_, dc);
}

SIZE MainWindow::MinimumClientSize() const {
  const int fieldX = kMargin + labelColumnWidth_ + kColumnGap;
  int radiosWidth = 0;
  for (int width : radioWidths_) {
    radiosWidth += width + kBandGap;
  }
  const int settingsWidth = std::max(kMinimumEditWidth + 4 + kSpeedButtonWidth, radiosWidth);
  const int editHeight = textHeight_ + 8;
  const int bandHeight = kMargin + textHeight_ + 2 + kRowGap + 3 * (editHeight + kRowGap) +
                         editHeight + kRowGap + kMargin;
  return {fieldX + settingsWidth + kBandGap + buttonColumnWidth_ + kMargin,
          bandHeight + kMinimumMemoHeight + kMargin};
}

void MainWindow::Layout(int clientWidth, int clientHeight) {
  if (children_.empty()) {
    return;
  }
  auto place = [this](const TControl& control, int x, int y, int width, int height) {
    MoveWindow(ChildWindow(control), x, y, std::max(width, 0), std::max(height, 0), TRUE);
  };
  const int editHeight = std::max(textHeight_ + 8, 21);
  const int labelHeight = textHeight_ + 2;
  const int labelOffset = (editHeight - labelHeight) / 2;

  // Buttons: right-aligned, top to bottom.
  const int buttonX = clientWidth - kMargin - buttonColumnWidth_;
  int buttonY = kMargin;
  for (const platform::TButton* button : {&form_.Button2, &form_.Button4, &form_.Button1}) {
    place(*button, buttonX, buttonY, buttonColumnWidth_, kButtonHeight);
    buttonY += kButtonHeight + kButtonGap;
  }
  const int buttonsBottom = buttonY - kButtonGap;

  // Settings: captions in the left column, fields in the right one.
  const int fieldX = kMargin + labelColumnWidth_ + kColumnGap;
  const int settingsRight = std::max(buttonX - kBandGap, fieldX + kMinimumEditWidth);
  const int fieldWidth = settingsRight - fieldX;

  int y = kMargin;
  place(form_.Label4, kMargin, y, headingWidth_, labelHeight);
  place(form_.Label1, fieldX, y, fieldWidth, labelHeight);
  y += labelHeight + kRowGap;

  place(form_.Label5, kMargin, y + labelOffset, labelColumnWidth_, labelHeight);
  place(form_.Edit1, fieldX, y, fieldWidth - kSpeedButtonWidth - 4, editHeight);
  place(form_.SpeedButton1, settingsRight - kSpeedButtonWidth, y, kSpeedButtonWidth, editHeight);
  y += editHeight + kRowGap;

  // The first combo box as wide as the password field, the second takes the rest.
  const int shortWidth = std::min(std::max(fieldWidth * 2 / 5, 100), fieldWidth);
  place(form_.ComboBox1, fieldX, y, shortWidth, kComboDropHeight);
  place(form_.ComboBox2, fieldX + shortWidth + kColumnGap, y, fieldWidth - shortWidth - kColumnGap,
        kComboDropHeight);
  RECT comboRect{};
  GetWindowRect(ChildWindow(form_.ComboBox1), &comboRect);
  y += std::max(static_cast<int>(comboRect.bottom - comboRect.top), editHeight) + kRowGap;

  int radioX = fieldX;
  const platform::TRadioButton* radios[] = {&form_.RadioButton1, &form_.RadioButton2,
                                            &form_.RadioButton3};
  for (std::size_t i = 0; i < radioWidths_.size() && i < 3; ++i) {
    place(*radios[i], radioX, y + (editHeight - labelHeight - 4) / 2, radioWidths_[i],
          labelHeight + 4);
    radioX += radioWidths_[i] + kBandGap;
  }
  y += editHeight + kRowGap;

  place(form_.Label2, kMargin, y + labelOffset, labelColumnWidth_, labelHeight);
  place(form_.Edit2, fieldX, y, shortWidth, editHeight);
  y += editHeight;

  // The journal view fills the rest.
  const int memoTop = std::max(y, buttonsBottom) + kRowGap + kMargin;
  place(form_.Memo1, kMargin, memoTop, clientWidth - 2 * kMargin, clientHeight - memoTop - kMargin);
}

}  // namespace platform::win32
