// The data module: owner of the database session and its query object.
#pragma once

class TDM {
 public:
  TDM() = default;
  TDM(const TDM&) = delete;
  TDM& operator=(const TDM&) = delete;
};

// Created at program start, after the main window.
extern TDM* DM;
