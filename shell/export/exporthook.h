#pragma once
// The host's view of a running spelling export: after each headword is taken the export
// dialog calls the hook (when one is set) with the headwords taken and the dictionary's
// headword count; a non-zero answer sets the abort flag, as Cancel Export does. (The XML
// export hands each entry to the host's entry writer, where a host follows it.) One hook
// per process, set by the host between runs.

using ExportProgressHook = int (*)(long done, long total);

void SetExportProgressHookState(ExportProgressHook hook);
ExportProgressHook GetExportProgressHookState();
