// A client library for one test: it logs anyone on and answers every query
// with one text column, BANNER, described 8 characters wide, whose one value
// is longer. Its fetch then does what the Oracle client does with a value
// that does not fit its define: it puts in what fits, sets the indicator to
// the full length and the column's code to 1406, and returns
// OCI_SUCCESS_WITH_INFO with ORA-01406 on the error handle.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/oci/oci_declarations.h"

using namespace oci;

namespace {

const std::string kValue = "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production";
const std::string kName = "BANNER";
constexpr ub2 kDescribedSize = 8;
const char kCutText[] = "ORA-01406: fetched column value was truncated\n";

struct Define {
  char* value = nullptr;
  sb4 size = 0;
  sb2* indicator = nullptr;
  ub2* length = nullptr;
  ub2* code = nullptr;
};

Define define;
int fetched = 0;
bool cut = false;
char handles[16];

}  // namespace

extern "C" {

sword OCIInitialize(ub4, void*, MallocHook, ReallocHook, FreeHook) {
  return OCI_SUCCESS;
}

sword OCIEnvInit(OCIEnv** env, ub4, std::size_t, void**) {
  *env = reinterpret_cast<OCIEnv*>(&handles[0]);
  return OCI_SUCCESS;
}

sword OCIHandleAlloc(const void*, void** handle, ub4 type, std::size_t, void**) {
  *handle = &handles[type % sizeof handles];
  return OCI_SUCCESS;
}

sword OCIHandleFree(void*, ub4) {
  return OCI_SUCCESS;
}

sword OCIDescriptorFree(void*, ub4) {
  return OCI_SUCCESS;
}

sword OCIAttrSet(void*, ub4, void*, ub4, ub4, OCIError*) {
  return OCI_SUCCESS;
}

sword OCIAttrGet(const void*, ub4, void* value, ub4* size, ub4 attribute, OCIError*) {
  switch (attribute) {
    case OCI_ATTR_PARAM_COUNT:
      *static_cast<ub4*>(value) = 1;
      break;
    case OCI_ATTR_NAME:
      *static_cast<const text**>(value) = reinterpret_cast<const text*>(kName.c_str());
      *size = static_cast<ub4>(kName.size());
      break;
    case OCI_ATTR_DATA_TYPE:
      *static_cast<ub2*>(value) = SQLT_CHR;
      break;
    case OCI_ATTR_DATA_SIZE:
      *static_cast<ub2*>(value) = kDescribedSize;
      break;
    case OCI_ATTR_STMT_TYPE:
      *static_cast<ub2*>(value) = OCI_STMT_SELECT;
      break;
    default:
      break;
  }
  return OCI_SUCCESS;
}

sword OCIServerAttach(OCIServer*, OCIError*, const text*, sb4, ub4) {
  return OCI_SUCCESS;
}

sword OCIServerDetach(OCIServer*, OCIError*, ub4) {
  return OCI_SUCCESS;
}

sword OCISessionBegin(OCISvcCtx*, OCIError*, OCISession*, ub4, ub4) {
  return OCI_SUCCESS;
}

sword OCISessionEnd(OCISvcCtx*, OCIError*, OCISession*, ub4) {
  return OCI_SUCCESS;
}

sword OCIStmtPrepare(OCIStmt*, OCIError*, const text*, ub4, ub4, ub4) {
  return OCI_SUCCESS;
}

sword OCIStmtExecute(OCISvcCtx*, OCIStmt*, OCIError*, ub4, ub4, const OCISnapshot*, OCISnapshot*,
                     ub4) {
  fetched = 0;
  cut = false;
  return OCI_SUCCESS;
}

sword OCIParamGet(const void*, ub4, OCIError*, void** parameter, ub4) {
  *parameter = &handles[OCI_DTYPE_PARAM % sizeof handles];
  return OCI_SUCCESS;
}

sword OCIDefineByPos(OCIStmt*, OCIDefine** handle, OCIError*, ub4, void* value, sb4 size, ub2,
                     void* indicator, ub2* length, ub2* code, ub4) {
  *handle = reinterpret_cast<OCIDefine*>(&handles[OCI_HTYPE_DEFINE]);
  define = {static_cast<char*>(value), size, static_cast<sb2*>(indicator), length, code};
  return OCI_SUCCESS;
}

sword OCIBindByName(OCIStmt*, OCIBind**, OCIError*, const text*, sb4, void*, sb4, ub2, void*, ub2*,
                    ub2*, ub4, ub4*, ub4) {
  return OCI_SUCCESS;
}

sword OCIStmtFetch(OCIStmt*, OCIError*, ub4, ub2, ub4) {
  if (fetched++ > 0) {
    return OCI_NO_DATA;
  }
  // A zero-terminated define: what fits, and the terminator.
  const std::size_t room = define.size > 0 ? static_cast<std::size_t>(define.size) - 1 : 0;
  const std::size_t copied = std::min(room, kValue.size());
  std::memcpy(define.value, kValue.data(), copied);
  define.value[copied] = '\0';
  if (define.length != nullptr) {
    *define.length = static_cast<ub2>(copied);
  }
  if (copied == kValue.size()) {
    *define.indicator = 0;
    *define.code = 0;
    return OCI_SUCCESS;
  }
  *define.indicator = static_cast<sb2>(kValue.size());
  *define.code = 1406;
  cut = true;
  return OCI_SUCCESS_WITH_INFO;
}

sword OCIErrorGet(void*, ub4 record, text*, sb4* code, text* buffer, ub4 size, ub4) {
  if (!cut || record != 1) {
    return OCI_NO_DATA;
  }
  *code = 1406;
  const std::size_t copied = std::min<std::size_t>(size - 1, std::strlen(kCutText));
  std::memcpy(buffer, kCutText, copied);
  buffer[copied] = '\0';
  return OCI_SUCCESS;
}

}  // extern "C"
