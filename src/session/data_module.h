// The data module: owner of the database session and its query object, and
// the three fixed sequences the preparation procedure performs with them.
#pragma once

#include <string>

#include "platform/database.h"

class TDM {
 public:
  TDM();
  TDM(const TDM&) = delete;
  TDM& operator=(const TDM&) = delete;

  platform::TOraSession DB;
  platform::TOraQuery Query{DB};
};

// Created at program start, after the main window.
extern TDM* DM;

// Results of ConnectDatabase.
enum : int {
  kDatabaseConnected = 0,  // also when the session opened without error but is not connected
  kDatabaseLogonDenied = -1,
  kDatabaseClientUnusable = -2,  // the client library of OracleHome cannot be used
};

// First connection of a run: user SYS with the password of Edit2 on
// ConnectString, with the SYSDBA privilege, else plainly. Reports its outcome
// in the journal. On kDatabaseLogonDenied the caller puts the focus on Edit2.
int ConnectDatabase();

// Runs one statement in Query, which is then open on its rows. The server's
// rejection is an EDatabaseError that reaches the caller's caller.
void RunQuery(const std::string& statement);

// Closes the session and opens it again as ConnectDatabase left it. 0 when
// connected; otherwise the caller's texts are journalled with its kind and the
// result is negative: -1 when opening failed (errorPrefix, followed by the
// error's message unless withMessage is false), -2 when it opened without
// being connected (notConnectedText).
int ReconnectDatabase(const std::string& notConnectedText, const std::string& errorPrefix, int kind,
                      bool withMessage = true);
