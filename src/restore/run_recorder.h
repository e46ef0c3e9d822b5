// The run record kept while "Begin" runs: started right before the run's first
// change, brought up to date as the run goes on, marked completed at its end.
// Nothing is recorded while no record has been started in this run.
#pragma once

#include <string>

// A new run: no record is kept until BeginRunRecord.
void ForgetRunRecord();

// Writes the record of this run: the instance, the parameter file in force
// and (8.x) its text, init<SID>.ora's text. False when it cannot be written.
bool BeginRunRecord();

// The record's path of the instance of this run.
std::string ActiveRunRecordPath();

// The stage the run goes into, and whether it takes the instance down there.
void RecordStage(const std::string& stage, bool shutsDown);

// 9.x: the text the server wrote from its server parameter file, taken from
// the file it wrote, the first time in this run.
void RecordParameterCopy(const std::string& textFile);

// A parameter file the run edits, with where its previous content goes.
void RecordChangedFile(const std::string& path, const std::string& backup);

// The run completed; false (reported) when the record could not say so. A run
// that kept no record marks the record an earlier, stopped run left completed.
bool RecordCompleted();
