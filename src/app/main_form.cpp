#include "app/main_form.h"

#include "journal/journal.h"
#include "platform/application.h"

TMF* MF = nullptr;

TMF::TMF() {
  platform::TRadioButton::Group({&RadioButton1, &RadioButton2, &RadioButton3});
  Button2.SetEnabled(false);
}

void TMF::Button1Click() {
  WriteJournal("KELDPREP.EXE has finished work", 0);
  platform::CloseMainWindow();
}
