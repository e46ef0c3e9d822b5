// Our own declarations of the part of the Oracle Call Interface (release 8.0)
// that the program uses, written from Oracle's public OCI documentation: the
// documented prototypes, the documented constant values, cdecl on 32-bit
// Windows. No header of the client is used. The stand-in client library of the
// testbed exports exactly these functions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace oci {

using sword = std::int32_t;
using ub4 = std::uint32_t;
using sb4 = std::int32_t;
using ub2 = std::uint16_t;
using sb2 = std::int16_t;
using text = unsigned char;

// Handles are opaque to the caller.
struct OCIEnv;
struct OCIError;
struct OCISvcCtx;
struct OCIStmt;
struct OCIBind;
struct OCIDefine;
struct OCIServer;
struct OCISession;
struct OCISnapshot;
struct OCIParam;

// Return codes.
constexpr sword OCI_SUCCESS = 0;
constexpr sword OCI_SUCCESS_WITH_INFO = 1;
constexpr sword OCI_NEED_DATA = 99;
constexpr sword OCI_NO_DATA = 100;
constexpr sword OCI_ERROR = -1;
constexpr sword OCI_INVALID_HANDLE = -2;
constexpr sword OCI_STILL_EXECUTING = -3123;

// Modes.
constexpr ub4 OCI_DEFAULT = 0x00;
constexpr ub4 OCI_THREADED = 0x01;
constexpr ub4 OCI_OBJECT = 0x02;
constexpr ub4 OCI_DESCRIBE_ONLY = 0x10;
constexpr ub4 OCI_SYSDBA = 0x02;
constexpr ub4 OCI_SYSOPER = 0x04;

// Handle and descriptor types.
constexpr ub4 OCI_HTYPE_ENV = 1;
constexpr ub4 OCI_HTYPE_ERROR = 2;
constexpr ub4 OCI_HTYPE_SVCCTX = 3;
constexpr ub4 OCI_HTYPE_STMT = 4;
constexpr ub4 OCI_HTYPE_BIND = 5;
constexpr ub4 OCI_HTYPE_DEFINE = 6;
constexpr ub4 OCI_HTYPE_DESCRIBE = 7;
constexpr ub4 OCI_HTYPE_SERVER = 8;
constexpr ub4 OCI_HTYPE_SESSION = 9;
constexpr ub4 OCI_DTYPE_PARAM = 53;

// Attributes. The same number means different things on different handles.
constexpr ub4 OCI_ATTR_DATA_SIZE = 1;  // parameter descriptor
constexpr ub4 OCI_ATTR_DATA_TYPE = 2;  // parameter descriptor
constexpr ub4 OCI_ATTR_NAME = 4;       // parameter descriptor
constexpr ub4 OCI_ATTR_SERVER = 6;     // service context
constexpr ub4 OCI_ATTR_SESSION = 7;    // service context
constexpr ub4 OCI_ATTR_ROW_COUNT = 9;  // statement
constexpr ub4 OCI_ATTR_PARAM_COUNT = 18;
constexpr ub4 OCI_ATTR_USERNAME = 22;  // session
constexpr ub4 OCI_ATTR_PASSWORD = 23;  // session
constexpr ub4 OCI_ATTR_STMT_TYPE = 24;

// Statement types (OCI_ATTR_STMT_TYPE).
constexpr ub2 OCI_STMT_SELECT = 1;

// Credentials, syntax, fetch orientation.
constexpr ub4 OCI_CRED_RDBMS = 1;
constexpr ub4 OCI_CRED_EXT = 2;
constexpr ub4 OCI_NTV_SYNTAX = 1;
constexpr ub2 OCI_FETCH_NEXT = 2;

// External data types.
constexpr ub2 SQLT_CHR = 1;   // VARCHAR2
constexpr ub2 SQLT_NUM = 2;   // NUMBER
constexpr ub2 SQLT_INT = 3;   // native signed integer
constexpr ub2 SQLT_STR = 5;   // zero-terminated string
constexpr ub2 SQLT_AFC = 96;  // CHAR

// The longest message OCIErrorGet gives in one record.
constexpr std::size_t OCI_ERROR_MAXMSG_SIZE = 1024;

// The signatures, as pointer types for the functions looked up at run time.
extern "C" {
using MallocHook = void* (*)(void* context, std::size_t size);
using ReallocHook = void* (*)(void* context, void* memory, std::size_t size);
using FreeHook = void (*)(void* context, void* memory);

using OCIInitializeFn = sword (*)(ub4 mode, void* context, MallocHook, ReallocHook, FreeHook);
using OCIEnvInitFn = sword (*)(OCIEnv** env, ub4 mode, std::size_t extraMemory, void** userMemory);
using OCIEnvCreateFn = sword (*)(OCIEnv** env, ub4 mode, void* context, MallocHook, ReallocHook,
                                 FreeHook, std::size_t extraMemory, void** userMemory);
using OCIHandleAllocFn = sword (*)(const void* parent, void** handle, ub4 type,
                                   std::size_t extraMemory, void** userMemory);
using OCIHandleFreeFn = sword (*)(void* handle, ub4 type);
using OCIDescriptorFreeFn = sword (*)(void* descriptor, ub4 type);
using OCIAttrSetFn = sword (*)(void* target, ub4 targetType, void* value, ub4 size, ub4 attribute,
                               OCIError* error);
using OCIAttrGetFn = sword (*)(const void* target, ub4 targetType, void* value, ub4* size,
                               ub4 attribute, OCIError* error);
using OCIServerAttachFn = sword (*)(OCIServer* server, OCIError* error, const text* link,
                                    sb4 linkLength, ub4 mode);
using OCIServerDetachFn = sword (*)(OCIServer* server, OCIError* error, ub4 mode);
using OCISessionBeginFn = sword (*)(OCISvcCtx* service, OCIError* error, OCISession* session,
                                    ub4 credentials, ub4 mode);
using OCISessionEndFn = sword (*)(OCISvcCtx* service, OCIError* error, OCISession* session,
                                  ub4 mode);
using OCIStmtPrepareFn = sword (*)(OCIStmt* statement, OCIError* error, const text* sql,
                                   ub4 sqlLength, ub4 language, ub4 mode);
using OCIStmtExecuteFn = sword (*)(OCISvcCtx* service, OCIStmt* statement, OCIError* error,
                                   ub4 iterations, ub4 rowOffset, const OCISnapshot* snapshotIn,
                                   OCISnapshot* snapshotOut, ub4 mode);
using OCIParamGetFn = sword (*)(const void* handle, ub4 handleType, OCIError* error,
                                void** parameter, ub4 position);
using OCIDefineByPosFn = sword (*)(OCIStmt* statement, OCIDefine** define, OCIError* error,
                                   ub4 position, void* value, sb4 valueSize, ub2 dataType,
                                   void* indicator, ub2* returnLength, ub2* returnCode, ub4 mode);
using OCIBindByNameFn = sword (*)(OCIStmt* statement, OCIBind** bind, OCIError* error,
                                  const text* placeholder, sb4 placeholderLength, void* value,
                                  sb4 valueSize, ub2 dataType, void* indicator, ub2* actualLength,
                                  ub2* returnCode, ub4 maxArrayLength, ub4* currentElements,
                                  ub4 mode);
using OCIStmtFetchFn = sword (*)(OCIStmt* statement, OCIError* error, ub4 rows, ub2 orientation,
                                 ub4 mode);
using OCIErrorGetFn = sword (*)(void* handle, ub4 recordNumber, text* sqlState, sb4* errorCode,
                                text* buffer, ub4 bufferSize, ub4 type);
}

}  // namespace oci
