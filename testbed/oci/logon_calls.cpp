// Logon: attaching to a server by its alias and beginning a session on it,
// which the simulated instance grants or refuses.
#include <string>

#include "instance/session_access.h"

#include "error_handle.h"
#include "handles.h"

using namespace standin::oci;

sword OCIServerAttach(OCIServer* serverHandle, OCIError* errorHandle, const text* link,
                      sb4 linkLength, ub4 /*mode*/) {
  Server* server = As<Server>(serverHandle, OCI_HTYPE_SERVER);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (server == nullptr || error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (server->attached) {
    return Fail(error, "ORA-24309: already connected to a server");
  }
  // The alias is resolved when the session begins.
  server->alias =
      link != nullptr && linkLength > 0
          ? std::string(reinterpret_cast<const char*>(link), static_cast<std::size_t>(linkLength))
          : std::string();
  server->attached = true;
  return OCI_SUCCESS;
}

sword OCIServerDetach(OCIServer* serverHandle, OCIError* errorHandle, ub4 /*mode*/) {
  Server* server = As<Server>(serverHandle, OCI_HTYPE_SERVER);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (server == nullptr || error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (!server->attached) {
    return Fail(error, "ORA-24324: service handle not initialized");
  }
  server->attached = false;
  return OCI_SUCCESS;
}

sword OCISessionBegin(OCISvcCtx* serviceHandle, OCIError* errorHandle, OCISession* sessionHandle,
                      ub4 credentials, ub4 mode) {
  Service* service = As<Service>(serviceHandle, OCI_HTYPE_SVCCTX);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  Session* session = As<Session>(sessionHandle, OCI_HTYPE_SESSION);
  if (service == nullptr || error == nullptr || session == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (service->server == nullptr || !service->server->attached) {
    return Fail(error, "ORA-24327: need explicit attach before authenticating a user");
  }
  if (session->begun) {
    return Fail(error, "ORA-24313: user already authenticated");
  }
  if (credentials != OCI_CRED_RDBMS) {
    // No operating-system authentication on the stand-in.
    return Fail(error, "ORA-01017: invalid username/password; logon denied");
  }
  if (mode != OCI_DEFAULT && mode != OCI_SYSDBA) {
    return Fail(error, "ORA-01031: insufficient privileges");
  }
  standin::DatabaseError refusal;
  if (!standin::LogOn(service->server->env->oracleHome, service->server->alias, session->user,
                      session->password, mode == OCI_SYSDBA, session->ticket, refusal)) {
    return Fail(error, refusal.text);
  }
  session->begun = true;
  session->lost = false;
  service->session = session;
  return OCI_SUCCESS;
}

sword OCISessionEnd(OCISvcCtx* serviceHandle, OCIError* errorHandle, OCISession* sessionHandle,
                    ub4 /*mode*/) {
  Service* service = As<Service>(serviceHandle, OCI_HTYPE_SVCCTX);
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (service == nullptr || error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  Session* session =
      sessionHandle != nullptr ? As<Session>(sessionHandle, OCI_HTYPE_SESSION) : service->session;
  if (session == nullptr || !session->begun) {
    return Fail(error, "ORA-24313: user not authenticated");
  }
  session->begun = false;
  standin::LogOff(session->ticket);
  if (service->session == session) {
    service->session = nullptr;
  }
  return OCI_SUCCESS;
}
