// The database session over the Oracle Call Interface (release 8.0 subset):
// logon and logoff, portable; only the loading of the library is the
// system's part.
#include <memory>

#include "platform/database.h"
#include "platform/oci/oci_session_impl.h"

namespace platform {

using namespace oci;
using oci_client::ErrorText;

void TOraSession::Impl::Release() {
  if (loggedOn) {
    f->SessionEnd(service, error, session, OCI_DEFAULT);
    loggedOn = false;
  }
  if (attached) {
    f->ServerDetach(server, error, OCI_DEFAULT);
    attached = false;
  }
  Free(session, OCI_HTYPE_SESSION);
  Free(service, OCI_HTYPE_SVCCTX);
  Free(server, OCI_HTYPE_SERVER);
  Free(error, OCI_HTYPE_ERROR);
  Free(env, OCI_HTYPE_ENV);
}

void TOraSession::Impl::LogOn(const TOraSession& settings) {
  void* environment = nullptr;
  const sword status =
      f->EnvInit(reinterpret_cast<OCIEnv**>(&environment), OCI_DEFAULT, 0, nullptr);
  if (status != OCI_SUCCESS) {
    throw EDatabaseError(ErrorText(*f, nullptr, status, "OCIEnvInit"));
  }
  env = static_cast<OCIEnv*>(environment);
  Allocate(error, OCI_HTYPE_ERROR);
  Allocate(server, OCI_HTYPE_SERVER);
  Allocate(service, OCI_HTYPE_SVCCTX);
  Allocate(session, OCI_HTYPE_SESSION);

  const std::string& link = settings.Server;
  Check(f->ServerAttach(server, error, reinterpret_cast<const text*>(link.c_str()),
                        static_cast<sb4>(link.size()), OCI_DEFAULT),
        "OCIServerAttach");
  attached = true;
  Check(f->AttrSet(service, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, error), "OCIAttrSet");
  std::string user = settings.Username;
  std::string password = settings.Password;
  Check(f->AttrSet(session, OCI_HTYPE_SESSION, user.data(), static_cast<ub4>(user.size()),
                   OCI_ATTR_USERNAME, error),
        "OCIAttrSet");
  Check(f->AttrSet(session, OCI_HTYPE_SESSION, password.data(), static_cast<ub4>(password.size()),
                   OCI_ATTR_PASSWORD, error),
        "OCIAttrSet");
  const ub4 mode = settings.ConnectMode == cmSysDBA    ? OCI_SYSDBA
                   : settings.ConnectMode == cmSysOper ? OCI_SYSOPER
                                                       : OCI_DEFAULT;
  Check(f->SessionBegin(service, error, session, OCI_CRED_RDBMS, mode), "OCISessionBegin");
  loggedOn = true;
  Check(f->AttrSet(service, OCI_HTYPE_SVCCTX, session, 0, OCI_ATTR_SESSION, error), "OCIAttrSet");
}

TOraSession::TOraSession() : impl_(std::make_unique<Impl>()) {}

TOraSession::~TOraSession() {
  Close();
}

void TOraSession::Open() {
  if (Connected()) {
    return;
  }
  impl_->f = &oci_client::LoadClientLibrary(ClientLibrary);
  try {
    impl_->LogOn(*this);
  } catch (...) {
    impl_->Release();
    throw;
  }
}

void TOraSession::Close() {
  for (TOraQuery* query : impl_->queries) {
    query->Close();
  }
  if (impl_->f != nullptr) {
    impl_->Release();
  }
}

bool TOraSession::Connected() const {
  return impl_->loggedOn;
}

}  // namespace platform
