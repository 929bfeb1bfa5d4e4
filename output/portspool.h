#pragma once
// Plots for the parallel ports LPT1..LPT3 are written into spool files
// first; the files wait in one queue and a printer thread copies them to
// the port one at a time (through prnout's raw port jobs, as PrnoutSetPort
// maps the port: a file, /dev/lpN or a raw CUPS queue), so the user works
// on meanwhile.
//
// Only the user interface's thread touches the queue, the busy flag and the
// spool counter; the printer thread touches its own record, the spool file
// and the port job. Its end handler runs in the user interface's thread:
// the thread posts it through the poster (the toolkit's queued call in the
// program; tests post into a list they run themselves).

#include <cstdint>
#include <functional>
#include <string>

using TSpoolPoster = void (*)(std::function<void()> call);
void PortSpoolSetPoster(TSpoolPoster poster);  // nullptr: run on PortSpoolPoll
// Runs the end handlers posted without a poster (tests, programs without
// a window).
void PortSpoolPoll();

// A job for port 0..2 starts: its spool file (swap folder + "print" +
// counter + ".tmp", the name taken exclusively: a counter already taken
// is passed over) is queued. The result of testing the port (0 usable),
// 0 while a thread is busy.
int16_t QueuePortJob(int16_t port, std::string& fileName);
// The last job's output is complete: it may go to the port.
void MarkLastJobReady();
void StartNextPortJob();
// The last queued job gave no output after all: its file is dropped.
void DropLastPortJob();

bool PortSpoolBusy();
int PortSpoolQueued();
int32_t PortSpoolCounter();
// Closing while a thread copies: it is told to stop, waited for, and every
// queued spool file is removed (the end handler's work, done here).
void PortSpoolTerminateAndWait();
// The message of the last job that ended with one ("" none).
const std::string& PortSpoolLastMessage();
// Blocks of 128 bytes per write to port 0..2 (PLOTnBLOCKS, 1..64, 2 unless set).
int PortBlockCount(int16_t port);
