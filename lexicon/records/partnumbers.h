#pragma once
// Part numbers come from the dictionary's system record: int 2 is the next free source-part
// number, int 3 the next free transfer-part number. A block of n numbers is reserved by
// reading the record, advancing the counter and writing the record back.

// The first number of a block of n source-part (transfer-part) numbers of dictionary; -1
// when the engine refuses to read or write the system record, and when a number of the block
// is in use already (a damaged record's counter went back): a source-part number that files
// transfer parts, a transfer number that files a description.
int AllocSourcePartNumbers(int dictionary, int n);
int AllocTransferPartNumbers(int dictionary, int n);
