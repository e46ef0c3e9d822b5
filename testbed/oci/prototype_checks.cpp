// The calls the stand-in exports have the program's own prototypes, call for
// call: a change on either side fails the build here.
#include <type_traits>

#include "standin_calls.h"

static_assert(std::is_same_v<decltype(&OCIInitialize), OCIInitializeFn>);
static_assert(std::is_same_v<decltype(&OCIEnvInit), OCIEnvInitFn>);
static_assert(std::is_same_v<decltype(&OCIEnvCreate), OCIEnvCreateFn>);
static_assert(std::is_same_v<decltype(&OCIHandleAlloc), OCIHandleAllocFn>);
static_assert(std::is_same_v<decltype(&OCIHandleFree), OCIHandleFreeFn>);
static_assert(std::is_same_v<decltype(&OCIDescriptorFree), OCIDescriptorFreeFn>);
static_assert(std::is_same_v<decltype(&OCIAttrSet), OCIAttrSetFn>);
static_assert(std::is_same_v<decltype(&OCIAttrGet), OCIAttrGetFn>);
static_assert(std::is_same_v<decltype(&OCIServerAttach), OCIServerAttachFn>);
static_assert(std::is_same_v<decltype(&OCIServerDetach), OCIServerDetachFn>);
static_assert(std::is_same_v<decltype(&OCISessionBegin), OCISessionBeginFn>);
static_assert(std::is_same_v<decltype(&OCISessionEnd), OCISessionEndFn>);
static_assert(std::is_same_v<decltype(&OCIStmtPrepare), OCIStmtPrepareFn>);
static_assert(std::is_same_v<decltype(&OCIStmtExecute), OCIStmtExecuteFn>);
static_assert(std::is_same_v<decltype(&OCIParamGet), OCIParamGetFn>);
static_assert(std::is_same_v<decltype(&OCIDefineByPos), OCIDefineByPosFn>);
static_assert(std::is_same_v<decltype(&OCIBindByName), OCIBindByNameFn>);
static_assert(std::is_same_v<decltype(&OCIStmtFetch), OCIStmtFetchFn>);
static_assert(std::is_same_v<decltype(&OCIErrorGet), OCIErrorGetFn>);
