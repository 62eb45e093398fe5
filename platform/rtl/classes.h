#pragma once
// The run time's class library in one include: objects and components, lists, string
// lists, streams, threads and timers.

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/list.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/threads.h"
#include "platform/rtl/timer.h"
#include "platform/rtl/types.h"
