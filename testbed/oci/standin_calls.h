// The calls the stand-in client library exports, under the OCI names, with
// the prototypes of platform/oci/oci_declarations.h.
#pragma once

#include "platform/oci/oci_declarations.h"

#if defined(_WIN32)
#define STANDIN_EXPORT __declspec(dllexport)
#else
#define STANDIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
using namespace oci;
STANDIN_EXPORT sword OCIInitialize(ub4 mode, void* context, MallocHook, ReallocHook, FreeHook);
STANDIN_EXPORT sword OCIEnvInit(OCIEnv** env, ub4 mode, std::size_t extraMemory, void** userMemory);
STANDIN_EXPORT sword OCIEnvCreate(OCIEnv** env, ub4 mode, void* context, MallocHook, ReallocHook,
                                  FreeHook, std::size_t extraMemory, void** userMemory);
STANDIN_EXPORT sword OCIHandleAlloc(const void* parent, void** handle, ub4 type,
                                    std::size_t extraMemory, void** userMemory);
STANDIN_EXPORT sword OCIHandleFree(void* handle, ub4 type);
STANDIN_EXPORT sword OCIDescriptorFree(void* descriptor, ub4 type);
STANDIN_EXPORT sword OCIAttrSet(void* target, ub4 targetType, void* value, ub4 size, ub4 attribute,
                                OCIError* error);
STANDIN_EXPORT sword OCIAttrGet(const void* target, ub4 targetType, void* value, ub4* size,
                                ub4 attribute, OCIError* error);
STANDIN_EXPORT sword OCIServerAttach(OCIServer* server, OCIError* error, const text* link,
                                     sb4 linkLength, ub4 mode);
STANDIN_EXPORT sword OCIServerDetach(OCIServer* server, OCIError* error, ub4 mode);
STANDIN_EXPORT sword OCISessionBegin(OCISvcCtx* service, OCIError* error, OCISession* session,
                                     ub4 credentials, ub4 mode);
STANDIN_EXPORT sword OCISessionEnd(OCISvcCtx* service, OCIError* error, OCISession* session,
                                   ub4 mode);
STANDIN_EXPORT sword OCIStmtPrepare(OCIStmt* statement, OCIError* error, const text* sql,
                                    ub4 sqlLength, ub4 language, ub4 mode);
STANDIN_EXPORT sword OCIStmtExecute(OCISvcCtx* service, OCIStmt* statement, OCIError* error,
                                    ub4 iterations, ub4 rowOffset, const OCISnapshot* snapshotIn,
                                    OCISnapshot* snapshotOut, ub4 mode);
STANDIN_EXPORT sword OCIParamGet(const void* handle, ub4 handleType, OCIError* error,
                                 void** parameter, ub4 position);
STANDIN_EXPORT sword OCIDefineByPos(OCIStmt* statement, OCIDefine** define, OCIError* error,
                                    ub4 position, void* value, sb4 valueSize, ub2 dataType,
                                    void* indicator, ub2* returnLength, ub2* returnCode, ub4 mode);
STANDIN_EXPORT sword OCIBindByName(OCIStmt* statement, OCIBind** bind, OCIError* error,
                                   const text* placeholder, sb4 placeholderLength, void* value,
                                   sb4 valueSize, ub2 dataType, void* indicator, ub2* actualLength,
                                   ub2* returnCode, ub4 maxArrayLength, ub4* currentElements,
                                   ub4 mode);
STANDIN_EXPORT sword OCIStmtFetch(OCIStmt* statement, OCIError* error, ub4 rows, ub2 orientation,
                                  ub4 mode);
STANDIN_EXPORT sword OCIErrorGet(void* handle, ub4 recordNumber, text* sqlState, sb4* errorCode,
                                 text* buffer, ub4 bufferSize, ub4 type);
}
