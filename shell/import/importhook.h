#pragma once
// The host's view of a running import: before each line the import dialog calls the hook
// (when one is set) with the lines read so far and the line total; a non-zero answer
// presses the progress dialog's Cancel. A terminal host draws its progress bar here and
// turns Ctrl-C into Cancel. One hook per process, set by the host between runs.

using ImportProgressHook = int (*)(long read, long total);

void SetImportProgressHookState(ImportProgressHook hook);
ImportProgressHook GetImportProgressHookState();
