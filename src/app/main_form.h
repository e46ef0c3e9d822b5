// The main window: its controls under their own names, the run state it
// carries, and its event handlers.
#pragma once

#include <string>

#include "app/run_state.h"
#include "platform/controls.h"

// Label2's caption when start-up preselects Oracle 8.0.4; the window keeps
// room for it.
inline constexpr char kInternalPasswordCaption[] = "User INTERNAL password";

class TMF : public MainWindowState {
 public:
  TMF();

  const std::string Caption = "DATABASE preparing to cold backup (8, 8i, 9i) (31.03.03)";

  // Backup directory row.
  platform::TLabel Label5{"PATH to BACKUP"};
  platform::TSpeedButton SpeedButton1{"...", "Browse"};
  platform::TEdit Edit1{{.readOnly = true}};

  // Instance and connect string selectors.
  platform::TComboBox ComboBox1;
  platform::TComboBox ComboBox2;

  // Release choice: one group.
  platform::TRadioButton RadioButton1{"Oracle 8.1.X"};
  platform::TRadioButton RadioButton2{"Oracle 8.0.4"};
  platform::TRadioButton RadioButton3{"Oracle 9.X"};

  // Password. The caption turns to kInternalPasswordCaption for 8.0.4.
  platform::TLabel Label2{"User SYS password"};
  platform::TEdit Edit2{{.passwordChar = '*'}};

  platform::TLabel Label4{"to BACKUP"};
  platform::TLabel Label1;

  // Buttons, top to bottom.
  platform::TButton Button2{"Begin"};
  platform::TButton Button4{"Restart Oracle Services"};
  platform::TButton Button1{"Close"};

  // The journal view.
  platform::TMemo Memo1{{""}};

  platform::TOpenDialog OpenDialog1{"*.*",
                                    {.hideReadOnly = true,
                                     .noValidate = true,
                                     .createPrompt = true,
                                     .noTestFileCreate = true,
                                     .enableSizing = true}};

  // First activation: greeting, discovery, preselections. Runs once.
  void FormActivate();
  // The operator changed the instance, the connect string, or asks for the
  // backup directory.
  void ComboBox1Change();
  void ComboBox2Change();
  void SpeedButton1Click();
  // "Close".
  void Button1Click();
  // "Begin": the preparation procedure.
  void Button2Click();
  // "Restart Oracle Services": the release from the radio buttons, then the
  // service restart.
  void Button4Click();

 private:
  // The radio button, and for 8.0.4 the INTERNAL password, that OracleHome suggests.
  void PreselectRelease();

  bool startUpDone_ = false;
};

// The main window, created at program start before the data module.
extern TMF* MF;
