#pragma once
// The host's view of a running merge: before each headword the merge entries dialog calls
// the hook (when one is set) with the headwords handled so far and the source's headword
// count, and once more when the walk ran out of headwords; a non-zero answer before a
// headword stops the walk as Cancel does. A terminal host draws its progress bar here. One
// hook per process, set by the host between runs.

using MergeProgressHook = int (*)(long done, long total);

void SetMergeProgressHookState(MergeProgressHook hook);
MergeProgressHook GetMergeProgressHookState();
