#include "app/program.h"

#include <exception>
#include <memory>

#include "app/main_form.h"
#include "platform/application.h"
#include "session/data_module.h"

int RunProgram() {
  try {
    // Both live until the process ends.
    static std::unique_ptr<TMF> form;
    static std::unique_ptr<TDM> dataModule;
    form = std::make_unique<TMF>();
    MF = form.get();
    dataModule = std::make_unique<TDM>();
    DM = dataModule.get();
    platform::RunApplication(*MF);
    return 0;
  } catch (const std::exception& error) {
    platform::ShowException(error.what());
  } catch (...) {
    platform::ShowException("Unknown error");
  }
  return 1;
}
