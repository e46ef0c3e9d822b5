// The stand-in client library's calls, over a double of the simulated
// instance: handles, logon outcomes, error records, describe, define, bind and
// fetch, as a client written from the OCI documentation uses them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "oci/oracle_home.h"
#include "oci/standin_calls.h"
#include "testbed/session_access_double.h"

namespace {

using standin::testing::Server;

struct Outcome {
  sword status;
  sb4 code;
  std::string text;  // as OCIErrorGet gives it
};

class OciStandinTest : public ::testing::Test {
 protected:
  OciStandinTest() {
    Server() = {};
    Server().answers["select banner from v$version"] = {
        {{"BANNER", false}},
        {{"Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production"},
         {"PL/SQL Release 9.2.0.1.0 - Production"}}};
    Server().answers["select group#, bytes, member from v$log"] = {
        {{"GROUP#", true}, {"BYTES", true}, {"MEMBER", false}},
        {{"1", "104857600", "C:\\LOG1.ORA"}, {"2", "-7", ""}}};
    EXPECT_EQ(OCIInitialize(OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr), OCI_SUCCESS);
    EXPECT_EQ(OCIEnvInit(&env, OCI_DEFAULT, 0, nullptr), OCI_SUCCESS);
    Alloc(error, OCI_HTYPE_ERROR);
    Alloc(server, OCI_HTYPE_SERVER);
    Alloc(service, OCI_HTYPE_SVCCTX);
    Alloc(session, OCI_HTYPE_SESSION);
  }
  ~OciStandinTest() override {
    if (statement != nullptr) {
      OCIHandleFree(statement, OCI_HTYPE_STMT);
    }
    OCIHandleFree(session, OCI_HTYPE_SESSION);
    OCIHandleFree(service, OCI_HTYPE_SVCCTX);
    OCIHandleFree(server, OCI_HTYPE_SERVER);
    OCIHandleFree(error, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }

  template <typename Handle>
  void Alloc(Handle*& handle, ub4 type) {
    void* made = nullptr;
    ASSERT_EQ(OCIHandleAlloc(env, &made, type, 0, nullptr), OCI_SUCCESS);
    handle = static_cast<Handle*>(made);
  }

  Outcome Result(sword status) {
    Outcome outcome{status, 0, ""};
    std::vector<char> buffer(OCI_ERROR_MAXMSG_SIZE, '\0');
    if (OCIErrorGet(error, 1, nullptr, &outcome.code, reinterpret_cast<text*>(buffer.data()),
                    static_cast<ub4>(buffer.size()), OCI_HTYPE_ERROR) == OCI_SUCCESS) {
      outcome.text = buffer.data();
    }
    return outcome;
  }

  Outcome LogOn(const std::string& user, const std::string& password, ub4 mode,
                const std::string& alias = "ORCL") {
    sword status = OCIServerAttach(server, error, reinterpret_cast<const text*>(alias.data()),
                                   static_cast<sb4>(alias.size()), OCI_DEFAULT);
    if (status != OCI_SUCCESS) {
      return Result(status);
    }
    EXPECT_EQ(OCIAttrSet(service, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, error),
              OCI_SUCCESS);
    std::string u = user;
    std::string p = password;
    EXPECT_EQ(OCIAttrSet(session, OCI_HTYPE_SESSION, u.data(), static_cast<ub4>(u.size()),
                         OCI_ATTR_USERNAME, error),
              OCI_SUCCESS);
    EXPECT_EQ(OCIAttrSet(session, OCI_HTYPE_SESSION, p.data(), static_cast<ub4>(p.size()),
                         OCI_ATTR_PASSWORD, error),
              OCI_SUCCESS);
    return Result(OCISessionBegin(service, error, session, OCI_CRED_RDBMS, mode));
  }

  Outcome Run(const std::string& sql) {
    if (statement == nullptr) {
      Alloc(statement, OCI_HTYPE_STMT);
    }
    EXPECT_EQ(OCIStmtPrepare(statement, error, reinterpret_cast<const text*>(sql.data()),
                             static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS);
    return Result(OCIStmtExecute(service, statement, error, 0, 0, nullptr, nullptr, OCI_DEFAULT));
  }

  OCIEnv* env = nullptr;
  OCIError* error = nullptr;
  OCIServer* server = nullptr;
  OCISvcCtx* service = nullptr;
  OCISession* session = nullptr;
  OCIStmt* statement = nullptr;
};

TEST_F(OciStandinTest, LogonOutcomesComeFromTheInstanceWithTheirErrorRecord) {
  struct Case {
    const char* what;
    bool up;
    bool sysdbaRefused;
    const char* user;
    const char* password;
    ub4 mode;
    sword status;
    sb4 code;
    const char* text;
  };
  const Case cases[] = {
      {"SYSDBA, open", true, false, "SYS", "secret", OCI_SYSDBA, OCI_SUCCESS, 0, ""},
      {"plain, open", true, false, "sys", "secret", OCI_DEFAULT, OCI_SUCCESS, 0, ""},
      {"SYSDBA, idle", false, false, "SYS", "secret", OCI_SYSDBA, OCI_SUCCESS, 0, ""},
      {"plain, idle", false, false, "SYS", "secret", OCI_DEFAULT, OCI_ERROR, 1034,
       "ORA-01034: ORACLE not available\n"},
      {"wrong password", true, false, "SYS", "Secret", OCI_SYSDBA, OCI_ERROR, 1017,
       "ORA-01017: invalid username/password; logon denied\n"},
      {"SYSDBA refused", true, true, "SYS", "secret", OCI_SYSDBA, OCI_ERROR, 1031,
       "ORA-01031: insufficient privileges\n"},
      {"SYSOPER is not offered", true, false, "SYS", "secret", OCI_SYSOPER, OCI_ERROR, 1031,
       "ORA-01031: insufficient privileges\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Server().up = c.up;
    Server().sysdbaRefused = c.sysdbaRefused;
    const Outcome outcome = LogOn(c.user, c.password, c.mode);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.text, c.text);
    if (outcome.status == OCI_SUCCESS) {
      EXPECT_EQ(OCISessionEnd(service, error, session, OCI_DEFAULT), OCI_SUCCESS);
    }
    EXPECT_EQ(OCIServerDetach(server, error, OCI_DEFAULT), OCI_SUCCESS);
  }
}

TEST_F(OciStandinTest, UnknownAliasIsTheInstancesAnswer) {
  const Outcome outcome = LogOn("SYS", "secret", OCI_SYSDBA, "NOWHERE");
  EXPECT_EQ(outcome.code, 12154);
  EXPECT_EQ(outcome.text, "ORA-12154: TNS:could not resolve service name\n");
}

TEST_F(OciStandinTest, ErrorTextIsCutToTheCallersBuffer) {
  ASSERT_EQ(LogOn("SYS", "wrong", OCI_SYSDBA).status, OCI_ERROR);
  char small[10];
  std::memset(small, 'x', sizeof small);
  sb4 code = 0;
  ASSERT_EQ(OCIErrorGet(error, 1, nullptr, &code, reinterpret_cast<text*>(small), sizeof small,
                        OCI_HTYPE_ERROR),
            OCI_SUCCESS);
  EXPECT_STREQ(small, "ORA-01017");
  EXPECT_EQ(OCIErrorGet(error, 2, nullptr, &code, reinterpret_cast<text*>(small), sizeof small,
                        OCI_HTYPE_ERROR),
            OCI_NO_DATA);
}

TEST_F(OciStandinTest, SessionNeedsAnAttachedServer) {
  std::string user = "SYS";
  OCIAttrSet(service, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, error);
  OCIAttrSet(session, OCI_HTYPE_SESSION, user.data(), 3, OCI_ATTR_USERNAME, error);
  EXPECT_EQ(Result(OCISessionBegin(service, error, session, OCI_CRED_RDBMS, OCI_SYSDBA)).code,
            24327);
}

TEST_F(OciStandinTest, TheHomeIsTheLibrarysOwnFolderOneUp) {
  struct Case {
    const char* module;
    const char* home;
  };
  const Case cases[] = {
      {"C:\\oracle\\ora92\\BIN\\oci.dll", "C:\\oracle\\ora92"},
      {"/srv/oracle/ora81/BIN/oci.so", "/srv/oracle/ora81"},
      {"oci.dll", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(standin::oci::HomeOfModule(c.module), c.home) << c.module;
  }
#if !defined(_WIN32)
  setenv("KELDPREP_STANDIN_ORACLE_HOME", "/test/home", 1);
  OCIEnv* other = nullptr;
  ASSERT_EQ(OCIEnvInit(&other, OCI_DEFAULT, 0, nullptr), OCI_SUCCESS);
  unsetenv("KELDPREP_STANDIN_ORACLE_HOME");
  void* otherServer = nullptr;
  void* otherError = nullptr;
  ASSERT_EQ(OCIHandleAlloc(other, &otherServer, OCI_HTYPE_SERVER, 0, nullptr), OCI_SUCCESS);
  ASSERT_EQ(OCIHandleAlloc(other, &otherError, OCI_HTYPE_ERROR, 0, nullptr), OCI_SUCCESS);
  OCIServer* const keptServer = server;
  server = static_cast<OCIServer*>(otherServer);
  EXPECT_EQ(LogOn("SYS", "secret", OCI_SYSDBA).status, OCI_SUCCESS);
  ASSERT_EQ(Server().homes.size(), 1u);
  EXPECT_EQ(Server().homes[0], "/test/home");
  OCISessionEnd(service, error, session, OCI_DEFAULT);
  OCIServerDetach(server, error, OCI_DEFAULT);
  OCIHandleFree(otherServer, OCI_HTYPE_SERVER);
  OCIHandleFree(otherError, OCI_HTYPE_ERROR);
  OCIHandleFree(other, OCI_HTYPE_ENV);
  server = keptServer;
#endif
}

TEST_F(OciStandinTest, DescribesDefinesAndFetchesRowByRow) {
  ASSERT_EQ(LogOn("SYS", "secret", OCI_SYSDBA).status, OCI_SUCCESS);
  ASSERT_EQ(Run("select group#, bytes, member from v$log").status, OCI_SUCCESS);
  ub4 count = 0;
  ASSERT_EQ(OCIAttrGet(statement, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, error),
            OCI_SUCCESS);
  ASSERT_EQ(count, 3u);
  struct Described {
    std::string name;
    ub2 type;
    ub2 size;
  };
  const Described expected[] = {
      {"GROUP#", SQLT_NUM, 22}, {"BYTES", SQLT_NUM, 22}, {"MEMBER", SQLT_CHR, 11}};
  for (ub4 position = 1; position <= count; ++position) {
    void* param = nullptr;
    ASSERT_EQ(OCIParamGet(statement, OCI_HTYPE_STMT, error, &param, position), OCI_SUCCESS);
    text* name = nullptr;
    ub4 length = 0;
    ub2 type = 0;
    ub2 size = 0;
    EXPECT_EQ(OCIAttrGet(param, OCI_DTYPE_PARAM, &name, &length, OCI_ATTR_NAME, error),
              OCI_SUCCESS);
    EXPECT_EQ(OCIAttrGet(param, OCI_DTYPE_PARAM, &type, nullptr, OCI_ATTR_DATA_TYPE, error),
              OCI_SUCCESS);
    EXPECT_EQ(OCIAttrGet(param, OCI_DTYPE_PARAM, &size, nullptr, OCI_ATTR_DATA_SIZE, error),
              OCI_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name), length), expected[position - 1].name);
    EXPECT_EQ(type, expected[position - 1].type);
    EXPECT_EQ(size, expected[position - 1].size);
    EXPECT_EQ(OCIDescriptorFree(param, OCI_DTYPE_PARAM), OCI_SUCCESS);
  }
  void* beyond = nullptr;
  EXPECT_EQ(Result(OCIParamGet(statement, OCI_HTYPE_STMT, error, &beyond, 4)).code, 24334);

  std::int32_t group = 0;
  char bytes[41] = {};
  char member[12] = {};
  sb2 indicators[3] = {};
  ub2 lengths[3] = {};
  OCIDefine* defines[3] = {};
  ASSERT_EQ(OCIDefineByPos(statement, &defines[0], error, 1, &group, sizeof group, SQLT_INT,
                           &indicators[0], &lengths[0], nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIDefineByPos(statement, &defines[1], error, 2, bytes, sizeof bytes, SQLT_STR,
                           &indicators[1], &lengths[1], nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(OCIDefineByPos(statement, &defines[2], error, 3, member, sizeof member, SQLT_STR,
                           &indicators[2], &lengths[2], nullptr, OCI_DEFAULT),
            OCI_SUCCESS);

  ASSERT_EQ(OCIStmtFetch(statement, error, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(group, 1);
  EXPECT_STREQ(bytes, "104857600");
  EXPECT_STREQ(member, "C:\\LOG1.ORA");
  EXPECT_EQ(lengths[2], 11);
  EXPECT_EQ(indicators[2], 0);

  ASSERT_EQ(OCIStmtFetch(statement, error, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(group, 2);
  EXPECT_STREQ(bytes, "-7");
  EXPECT_EQ(indicators[2], -1) << "an empty value is NULL";

  EXPECT_EQ(OCIStmtFetch(statement, error, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_NO_DATA);
  EXPECT_EQ(Result(OCI_NO_DATA).code, 1403);
}

TEST_F(OciStandinTest, AValueTooLongForItsBufferIsTruncatedAndSaidSo) {
  ASSERT_EQ(LogOn("SYS", "secret", OCI_SYSDBA).status, OCI_SUCCESS);
  ASSERT_EQ(Run("select banner from v$version").status, OCI_SUCCESS);
  // Room for the longest banner's characters but not for the terminating zero.
  char banner[58] = {};
  sb2 indicator = 0;
  ub2 code = 0;
  OCIDefine* define = nullptr;
  ASSERT_EQ(OCIDefineByPos(statement, &define, error, 1, banner, sizeof banner, SQLT_STR,
                           &indicator, nullptr, &code, OCI_DEFAULT),
            OCI_SUCCESS);
  EXPECT_EQ(OCIStmtFetch(statement, error, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_SUCCESS_WITH_INFO);
  EXPECT_EQ(code, 1406);
  EXPECT_EQ(indicator, 58);
  EXPECT_EQ(std::string(banner), "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Productio");
}

TEST_F(OciStandinTest, BindsReachTheInstanceByNameInAnyCase) {
  ASSERT_EQ(LogOn("SYS", "secret", OCI_SYSDBA).status, OCI_SUCCESS);
  const std::string sql = "select member from v$logfile where group# = :grp and member <> ':x'";
  Server().answers[sql] = {{{"MEMBER", false}}, {}};
  Alloc(statement, OCI_HTYPE_STMT);
  ASSERT_EQ(OCIStmtPrepare(statement, error, reinterpret_cast<const text*>(sql.data()),
                           static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
            OCI_SUCCESS);
  EXPECT_EQ(
      Result(OCIStmtExecute(service, statement, error, 0, 0, nullptr, nullptr, OCI_DEFAULT)).code,
      1008)
      << "not all variables bound";
  OCIBind* bind = nullptr;
  char value[] = "3";
  EXPECT_EQ(Result(OCIBindByName(statement, &bind, error, reinterpret_cast<const text*>(":x"), 2,
                                 value, sizeof value, SQLT_STR, nullptr, nullptr, nullptr, 0,
                                 nullptr, OCI_DEFAULT))
                .code,
            1036)
      << "a name inside quotes is no placeholder";
  ASSERT_EQ(
      OCIBindByName(statement, &bind, error, reinterpret_cast<const text*>(":GRP"), 4, value,
                    sizeof value, SQLT_STR, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
      OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(service, statement, error, 0, 0, nullptr, nullptr, OCI_DEFAULT),
            OCI_SUCCESS);
  ASSERT_EQ(Server().lastBinds.size(), 1u);
  EXPECT_EQ(Server().lastBinds[0].name, "GRP");
  EXPECT_EQ(Server().lastBinds[0].value, "3");
  EXPECT_EQ(OCIStmtFetch(statement, error, 1, OCI_FETCH_NEXT, OCI_DEFAULT), OCI_NO_DATA);
}

TEST_F(OciStandinTest, StatementsFailAsTheInstanceSays) {
  ASSERT_EQ(LogOn("SYS", "secret", OCI_SYSDBA).status, OCI_SUCCESS);
  EXPECT_EQ(Run("select nothing from nowhere").text, "ORA-00942: table or view does not exist\n");
  ++Server().incarnation;  // the instance went down since the logon
  EXPECT_EQ(Run("select banner from v$version").text,
            "ORA-03113: end-of-file on communication channel\n");
  OCISessionEnd(service, error, session, OCI_DEFAULT);
  EXPECT_EQ(Run("select banner from v$version").code, 3114) << "no session any more";
}

TEST_F(OciStandinTest, HandlesAreCheckedForKindAndLife) {
  void* made = nullptr;
  EXPECT_EQ(OCIHandleAlloc(error, &made, OCI_HTYPE_STMT, 0, nullptr), OCI_INVALID_HANDLE)
      << "the parent must be the environment";
  EXPECT_EQ(OCIHandleFree(server, OCI_HTYPE_SESSION), OCI_INVALID_HANDLE);
  EXPECT_EQ(OCIAttrSet(session, OCI_HTYPE_SVCCTX, server, 0, OCI_ATTR_SERVER, error),
            OCI_INVALID_HANDLE);
  EXPECT_EQ(Result(OCIAttrSet(session, OCI_HTYPE_SESSION, nullptr, 0, 99, error)).code, 24315);
}

}  // namespace

namespace {

// A session the server has ended: the first call learns it from the channel
// (ORA-03113), every later one is refused by the client itself (ORA-03114);
// ending the session tells the server it is gone.
TEST_F(OciStandinTest, SessionEndedByTheServerThenNotConnected) {
  ASSERT_EQ(LogOn("SYS", "secret", OCI_SYSDBA).status, OCI_SUCCESS);
  ASSERT_EQ(Server().connected.size(), 1u) << "the logon is a session of the server";
  ++Server().incarnation;  // the instance went down and up
  EXPECT_EQ(Run("select banner from v$version").text,
            "ORA-03113: end-of-file on communication channel\n");
  Server().lastSql.clear();
  EXPECT_EQ(Run("select banner from v$version").text, "ORA-03114: not connected to ORACLE\n");
  EXPECT_EQ(Server().lastSql, "") << "the client no longer asks the server";
  EXPECT_EQ(OCISessionEnd(service, error, session, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_TRUE(Server().connected.empty());
}

}  // namespace
