#pragma once
// The class library's containers in one include: arrays, lists and maps.

#include "platform/classlib/carray.h"
#include "platform/classlib/clist.h"
#include "platform/classlib/cmap.h"
