#include "app/program.h"

#include <exception>
#include <memory>

#include "app/main_form.h"
#include "platform/application.h"
#include "session/data_module.h"

int RunProgram() {
  // Both live until the process ends.
  static std::unique_ptr<TMF> form;
  static std::unique_ptr<TDM> dataModule;
  int result = 1;
  try {
    form = std::make_unique<TMF>();
    MF = form.get();
    dataModule = std::make_unique<TDM>();
    DM = dataModule.get();
    platform::RunApplication(*MF);
    result = 0;
  } catch (const std::exception& error) {
    platform::ShowException(error.what());
  } catch (...) {
    platform::ShowException("Unknown error");
  }
  // A run that stopped early leaves its session open. It is ended here, with
  // the program: left to the end of the process, it would be ended after the
  // client library's functions, which the session calls, are gone.
  if (dataModule) {
    dataModule->DB.Close();
  }
  return result;
}
