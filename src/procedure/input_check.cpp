// The operator's inputs, checked before anything is read or changed, and the
// release the radio buttons choose.
#include "app/main_form.h"
#include "app/run_state.h"
#include "platform/message_box.h"
#include "procedure/procedure.h"
#include "scripts/instance_name.h"

namespace {

bool Refuse(const std::string& message, platform::TControl& focus) {
  platform::ShowMessage(message);
  focus.SetFocus();
  return false;
}

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The connect string stands in command lines, scripts and KELDAR.INI.
bool IsSafeConnectString(const std::string& text) {
  for (char c : text) {
    if (!IsLetterOrDigit(c) && c != '.' && c != '_' && c != '-') {
      return false;
    }
  }
  return true;
}

// The password stands inside the quoted command line and the 8.0.4 connect line.
bool IsSafePassword(const std::string& text) {
  for (char c : text) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (c == '"' || code < 32 || code == 127) {
      return false;
    }
  }
  return true;
}

// The directory is quoted in the parameter-file lines.
bool IsSafeDirectory(const std::string& text) {
  return text.find('\'') == std::string::npos && text.find('"') == std::string::npos;
}

}  // namespace

bool CheckInputs() {
  TMF& form = *MF;
  if (form.Edit1.Text().empty()) {
    return Refuse("Click BROWSE button to point the path to BACKUP directory", form.Edit1);
  }
  if (form.Edit2.Text().empty()) {
    return Refuse("Input user SYS password", form.Edit2);
  }
  if (form.InstanceSid.empty()) {
    return Refuse("Set up instance to be backed up!", form.ComboBox1);
  }
  if (ConnectString.empty()) {
    return Refuse("Set up connect string to be connected!", form.ComboBox2);
  }
  if (!IsSafeDirectory(form.Edit1.Text()) || !IsSafeDirectory(form.BackupDir)) {
    return Refuse("The backup directory must not contain ' or \" characters.", form.Edit1);
  }
  if (!IsSafePassword(form.Edit2.Text())) {
    return Refuse("The password must not contain \", line breaks or other control characters.",
                  form.Edit2);
  }
  // Both names of the instance reach file names and command lines.
  if (!IsValidSid(form.InstanceSid) || !IsValidSid(form.ComboBox1.Text())) {
    return Refuse("The instance name may contain only letters, digits, _, $ and #.",
                  form.ComboBox1);
  }
  if (!IsSafeConnectString(ConnectString)) {
    return Refuse("The connect string may contain only letters, digits, '.', '_' and '-'.",
                  form.ComboBox2);
  }
  return true;
}

void TakeReleaseChoice() {
  TMF& form = *MF;
  ConnectPassword = form.Edit2.Text();
  if (form.RadioButton1.Checked()) {
    ConnectUser = "SYS";
    ReleaseKind = kRelease81;
  }
  if (form.RadioButton2.Checked()) {
    ConnectUser = "internal";
    ReleaseKind = kRelease804;
    form.InitFilePath = InstanceParameterFile();
  }
  if (form.RadioButton3.Checked()) {
    ConnectUser = "SYS";
    ReleaseKind = kRelease9;
  }
}
