// The platform's programming interface as the program sees it: one include
// for KERNEL, USER, GDI and COMMDLG.
#pragma once

#include "commdlg/commdlg.h"
#include "gdi/gdi.h"
#include "kernel/kernel.h"
#include "user/user.h"
#include "wintypes.h"
