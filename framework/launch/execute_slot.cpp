#include "framework/launch/execute_slot.h"

#include "framework/launch/execute_thread.h"
#include "platform/win/manualevent.h"

TExecuteSlot::TExecuteSlot() : stop_(std::make_unique<win::ManualEvent>(false)) {}

TExecuteSlot::~TExecuteSlot() {
  Stop(true);
  finished_.reset();
}

void TExecuteSlot::Start(std::vector<uint8_t> ProgramFile, std::vector<AnsiString> Arguments,
                         bool DontWait, std::function<void()> OnStarted,
                         std::function<void(TExecuteThread&)> OnEnded) {
  Stop();
  ReleaseFinished();
  stop_->Reset();  // no thread exists now that could miss a stop
  current_ = std::make_unique<TExecuteThread>(std::move(ProgramFile), std::move(Arguments),
                                              DontWait, *stop_, record_);
  TExecuteThread* thread = current_.get();
  // The handlers run on the main thread, as Detach does, so the flag needs no lock.
  attached_ = std::make_shared<bool>(true);
  thread->OnStarted = [attached = attached_, OnStarted = std::move(OnStarted)] {
    if (*attached && OnStarted) OnStarted();
  };
  thread->OnTerminate = [attached = attached_, OnEnded = std::move(OnEnded), thread](TObject*) {
    if (*attached && OnEnded) OnEnded(*thread);
  };
  record_.Starting();
  try {
    thread->Start();
  } catch (...) {
    record_.Ended();  // no thread will end the start
    throw;
  }
}

void TExecuteSlot::RequestStop(bool EndProgram) {
  if (EndProgram && current_) current_->EndProgramOnStop();
  stop_->Set();
}

void TExecuteSlot::CloseRequested() {
  if (current_) current_->CloseRequested();
}

void TExecuteSlot::Closing() {
  if (current_) current_->Closing();
}

void TExecuteSlot::Heard() {
  if (current_) current_->Heard();
}

void TExecuteSlot::Stop(bool Detach) {
  RequestStop();
  if (!current_) return;
  if (Detach && attached_) *attached_ = false;
  // Moved out first: a termination handler that runs meanwhile finds no current thread.
  std::unique_ptr<TExecuteThread> thread = std::move(current_);
  thread.reset();
}

void TExecuteSlot::Ended(TExecuteThread& Thread) {
  if (current_.get() == &Thread) finished_ = std::move(current_);
}

void TExecuteSlot::ReleaseFinished() {
  if (finished_ && finished_->Finished()) finished_.reset();
}
