// Conversion of the database character set to CL8MSWIN1251 in place: one
// script that restarts the instance restricted, changes the set and restarts
// it again.
#pragma once

// 0 (script run; the spool tells whether the server agreed), -1, -2.
int ChangeCharacterSet();
