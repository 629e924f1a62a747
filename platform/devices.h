// The printer devices PRN and LPT1-LPT9: each open prints through a host command, the
// one named by KOB_PRINTER (run by /bin/sh), else lpr when it is on PATH. Only platform/
// includes this header; files.cpp opens, writes and closes printer jobs through it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

struct PrinterJob {
  int fd = -1;  // the write end of the pipe to the command
  pid_t pid = -1;
  bool failed = false;  // a write was refused: the command ended early
};

// A started job for the device ("PRN", "LPT2"); nullptr when no printer command exists
// or it cannot be started.
std::shared_ptr<PrinterJob> StartPrinterJob(const std::string& device);
// Writes bytes of code page 437 text (converted to UTF-8 for the host); false once the
// command no longer reads.
bool WritePrinterJob(PrinterJob* job, const void* buffer, size_t count);
// Ends the input and waits for the command: true when it printed without error.
bool FinishPrinterJob(PrinterJob* job);
