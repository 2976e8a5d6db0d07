// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Number and list texts: reading, writing, and lists of them.
#include "engine/core/list_text.h"
#include "engine/core/number_read.h"
#include "engine/core/number_write.h"
