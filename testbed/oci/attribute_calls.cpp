// Attributes: the user name and password of a session, the server and session
// of a service context, and what a statement or column descriptor tells.
#include <string>

#include "error_handle.h"
#include "handles.h"

using namespace standin::oci;

sword OCIAttrSet(void* target, ub4 targetType, void* value, ub4 size, ub4 attribute,
                 OCIError* errorHandle) {
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (error == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (targetType == OCI_HTYPE_SVCCTX) {
    Service* service = As<Service>(target, OCI_HTYPE_SVCCTX);
    if (service == nullptr) {
      return OCI_INVALID_HANDLE;
    }
    if (attribute == OCI_ATTR_SERVER) {
      service->server = As<Server>(value, OCI_HTYPE_SERVER);
      return service->server != nullptr ? OCI_SUCCESS : OCI_INVALID_HANDLE;
    }
    if (attribute == OCI_ATTR_SESSION) {
      service->session = As<Session>(value, OCI_HTYPE_SESSION);
      return service->session != nullptr ? OCI_SUCCESS : OCI_INVALID_HANDLE;
    }
  } else if (targetType == OCI_HTYPE_SESSION) {
    Session* session = As<Session>(target, OCI_HTYPE_SESSION);
    if (session == nullptr) {
      return OCI_INVALID_HANDLE;
    }
    const std::string text =
        value != nullptr ? std::string(static_cast<const char*>(value), size) : std::string();
    if (attribute == OCI_ATTR_USERNAME) {
      session->user = text;
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_PASSWORD) {
      session->password = text;
      return OCI_SUCCESS;
    }
  } else if (As<Handle>(target, targetType) == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  return Fail(error, "ORA-24315: illegal attribute type");
}

sword OCIAttrGet(const void* target, ub4 targetType, void* value, ub4* size, ub4 attribute,
                 OCIError* errorHandle) {
  Error* error = As<Error>(errorHandle, OCI_HTYPE_ERROR);
  if (error == nullptr || value == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  Clear(error);
  if (targetType == OCI_HTYPE_STMT) {
    Statement* statement = As<Statement>(target, OCI_HTYPE_STMT);
    if (statement == nullptr) {
      return OCI_INVALID_HANDLE;
    }
    if (attribute == OCI_ATTR_PARAM_COUNT) {
      if (!statement->executed) {
        return Fail(error, "ORA-24338: statement handle not executed");
      }
      *static_cast<ub4*>(value) = static_cast<ub4>(statement->result.columns.size());
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_ROW_COUNT) {
      *static_cast<ub4*>(value) = static_cast<ub4>(statement->nextRow);
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_STMT_TYPE) {
      *static_cast<ub2*>(value) = statement->isSelect ? OCI_STMT_SELECT : ub2{0};
      return OCI_SUCCESS;
    }
  } else if (targetType == OCI_DTYPE_PARAM) {
    Param* param = As<Param>(target, OCI_DTYPE_PARAM);
    if (param == nullptr) {
      return OCI_INVALID_HANDLE;
    }
    if (attribute == OCI_ATTR_NAME) {
      *static_cast<const text**>(value) = reinterpret_cast<const text*>(param->name.c_str());
      if (size != nullptr) {
        *size = static_cast<ub4>(param->name.size());
      }
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_DATA_TYPE) {
      *static_cast<ub2*>(value) = param->dataType;
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_DATA_SIZE) {
      *static_cast<ub2*>(value) = param->dataSize;
      return OCI_SUCCESS;
    }
  } else if (targetType == OCI_HTYPE_SVCCTX) {
    Service* service = As<Service>(target, OCI_HTYPE_SVCCTX);
    if (service == nullptr) {
      return OCI_INVALID_HANDLE;
    }
    if (attribute == OCI_ATTR_SERVER) {
      *static_cast<void**>(value) = service->server;
      return OCI_SUCCESS;
    }
    if (attribute == OCI_ATTR_SESSION) {
      *static_cast<void**>(value) = service->session;
      return OCI_SUCCESS;
    }
  } else if (As<Handle>(target, targetType) == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  return Fail(error, "ORA-24315: illegal attribute type");
}
