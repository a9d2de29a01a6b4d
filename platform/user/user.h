// USER: window classes and windows, the message queue, painting, timers,
// scroll bars, menus, dialogs, message boxes, cursors and icons, and the
// messages and styles of the predefined controls.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

#include "wintypes.h"

using ATOM = WORD;

// A resource named by number travels as a small pointer value.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
  // The number is widened to pointer size first, so the upper bits are zero and the value stays
  // within 0xFFFF, where IS_INTRESOURCE recognises it. The result is not an address and must not
  // be read through.
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
// Test this before treating a name as a string. Null also passes, being below 0x10000, so code
// that gives null its own meaning has to check for it first.
inline bool IS_INTRESOURCE(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) < 0x10000; }

// ---- Window styles -------------------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is zero and cannot be tested with &. A window is overlapped when it has neither
// this bit nor WS_CHILD.
inline constexpr DWORD WS_POPUP = 0x80000000;
// This bit also changes how CreateWindow reads its `menu` argument: as the child's identifier
// instead of a menu.
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Both WS_BORDER and WS_DLGFRAME (0x00800000 | 0x00400000). Testing for a caption means comparing
// (style & WS_CAPTION) == WS_CAPTION, since a plain & is also non-zero for a window with only a
// border.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// This and WS_MAXIMIZEBOX reuse the bits of WS_GROUP and WS_TABSTOP. The bits mean boxes on a
// window with a caption and dialog navigation on a control, so look at the kind of window before
// reading them.
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Adds up to 0x00CF0000. WS_VISIBLE is not part of it, so a window created with this style alone
// stays hidden until ShowWindow.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// The low 16 bits of a style belong to the window's class. The same 0x80 is ES_AUTOHSCROLL on an
// edit and SS_NOPREFIX on a static, so test it on dialogs only.
inline constexpr DWORD DS_MODALFRAME = 0x80;

// A marker, not a coordinate. Compare against it before any arithmetic, because negating INT_MIN
// or subtracting from it overflows.
inline constexpr int CW_USEDEFAULT = INT_MIN;

// ---- Messages ------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_QUERYOPEN = 0x0013;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
// WM_CHAR carries one byte; a double-byte character arrives as two WM_CHAR
// messages, lead byte first.
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;  // lParam MAKELPARAM(MF_ flags, menu)
inline constexpr WORD MF_ENABLED = 0x0000;
inline constexpr WORD MF_GRAYED = 0x0001;
inline constexpr WORD MF_DISABLED = 0x0002;
inline constexpr WORD MF_UNCHECKED = 0x0000;
inline constexpr WORD MF_CHECKED = 0x0008;
inline constexpr WORD MF_BYCOMMAND = 0x0000;
inline constexpr WORD MF_BYPOSITION = 0x0400;
inline constexpr WORD MF_SEPARATOR = 0x0800;
inline constexpr WORD MF_POPUP = 0x0010;
inline constexpr WORD MF_HILITE = 0x0080;
inline constexpr WORD MF_SYSMENU = 0x2000;
inline constexpr WORD MF_MOUSESELECT = 0x8000;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;  // wParam: +1 up, -1 down (as a signed value)
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT WM_USER = 0x0400;

// WM_SIZE
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND
inline constexpr WPARAM SC_SIZE = 0xF000;
// The low four bits of each command are zero because Windows may use them in wParam. Compare
// wParam & 0xFFF0 with these values: 0xF012 & 0xFFF0 gives SC_MOVE.
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// WM_NCHITTEST results
inline constexpr LRESULT HTERROR = -2;
// Two results are negative, so keep a hit-test result in a signed type. Truncated to an unsigned
// word, -1 would read as 65535.
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTSIZE = 4;
inline constexpr LRESULT HTMENU = 5;
inline constexpr LRESULT HTHSCROLL = 6;
inline constexpr LRESULT HTVSCROLL = 7;
inline constexpr LRESULT HTMINBUTTON = 8;
inline constexpr LRESULT HTMAXBUTTON = 9;
// The sizing borders and corners run without a gap from HTLEFT (10) to HTBOTTOMRIGHT (17), so a
// range test can pick them out. HTBORDER (18) lies outside it: a border that does not size.
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;
inline constexpr LRESULT HTBORDER = 18;

// ShowWindow
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
// The same value as SW_SHOWNORMAL, just as SW_MAXIMIZE equals SW_SHOWMAXIMIZED. A switch can name
// only one of each pair, or its case labels clash.
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// PeekMessage
inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

// ---- Scroll bars ---------------------------------------------------------
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
// With SB_HORZ and SB_VERT the window argument is the window owning the bar; with SB_CTL it is the
// scroll bar control itself.
inline constexpr int SB_CTL = 2;
inline constexpr WPARAM SB_LINEUP = 0;
// The horizontal names repeat the vertical values; whether the message is WM_HSCROLL or WM_VSCROLL
// tells the direction. One switch therefore cannot list both names of a pair.
inline constexpr WPARAM SB_LINELEFT = 0;
inline constexpr WPARAM SB_LINEDOWN = 1;
inline constexpr WPARAM SB_LINERIGHT = 1;
inline constexpr WPARAM SB_PAGEUP = 2;
inline constexpr WPARAM SB_PAGELEFT = 2;
inline constexpr WPARAM SB_PAGEDOWN = 3;
inline constexpr WPARAM SB_PAGERIGHT = 3;
inline constexpr WPARAM SB_THUMBPOSITION = 4;
// Sent again and again while the thumb is dragged, whereas SB_THUMBPOSITION comes once when it is
// released.
inline constexpr WPARAM SB_THUMBTRACK = 5;
inline constexpr WPARAM SB_TOP = 6;
inline constexpr WPARAM SB_BOTTOM = 7;
// Marks the end of a scrolling action and asks for no movement, so a handler must not treat it as
// a step.
inline constexpr WPARAM SB_ENDSCROLL = 8;
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
inline constexpr DWORD SBS_TOPALIGN = 0x0002;
// Shares its value with SBS_TOPALIGN; SBS_VERT decides which of the two the bit means.
inline constexpr DWORD SBS_LEFTALIGN = 0x0002;

// ---- List box ------------------------------------------------------------
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOREDRAW = 0x0004;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
// These numbers are offsets from WM_USER, unlike the fixed ones of Win32, so use the names and
// never a literal. The sequence has gaps.
inline constexpr UINT LB_ADDSTRING = WM_USER + 1;
inline constexpr UINT LB_INSERTSTRING = WM_USER + 2;
inline constexpr UINT LB_DELETESTRING = WM_USER + 3;
inline constexpr UINT LB_RESETCONTENT = WM_USER + 5;
inline constexpr UINT LB_SETSEL = WM_USER + 6;
inline constexpr UINT LB_SETCURSEL = WM_USER + 7;
inline constexpr UINT LB_GETSEL = WM_USER + 8;
inline constexpr UINT LB_GETCURSEL = WM_USER + 9;
inline constexpr UINT LB_GETTEXT = WM_USER + 10;
inline constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
inline constexpr UINT LB_GETCOUNT = WM_USER + 12;
inline constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
inline constexpr UINT LB_FINDSTRING = WM_USER + 16;
inline constexpr UINT LB_GETSELCOUNT = WM_USER + 17;
inline constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
inline constexpr UINT LB_GETITEMRECT = WM_USER + 25;  // lParam RECT*, client coordinates
inline constexpr UINT LB_GETITEMDATA = WM_USER + 26;
inline constexpr UINT LB_SETITEMDATA = WM_USER + 27;
// Each index gets 16 bits of lParam, so neither end of the range can go past 65535.
inline constexpr UINT LB_SELITEMRANGE = WM_USER + 28;  // lParam MAKELPARAM(first, last)
inline constexpr UINT LB_SETCARETINDEX = WM_USER + 31;
inline constexpr UINT LB_GETCARETINDEX = WM_USER + 32;
inline constexpr UINT LB_SETITEMHEIGHT = WM_USER + 33;  // lParam MAKELPARAM(height, 0)
inline constexpr UINT LB_GETITEMHEIGHT = WM_USER + 34;
inline constexpr LRESULT LB_OKAY = 0;
// Errors are negative, so check the result as a signed value before using it as an index or a
// length. For LB_GETITEMDATA an item whose data is -1 looks the same as an error.
inline constexpr LRESULT LB_ERR = -1;
inline constexpr LRESULT LB_ERRSPACE = -2;
// Notification codes are WORDs because they share WM_COMMAND's parameters with other values. Like
// the control messages they depend on the class: LBN_SELCHANGE is 1 only when a list box sent it.
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SELCANCEL = 3;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// ---- Edit ----------------------------------------------------------------
inline constexpr DWORD ES_LEFT = 0x0000;
// Alignment takes the low two bits, with ES_LEFT as zero. Left alignment is therefore the absence
// of this bit and ES_RIGHT.
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
// Lets Enter break the line in a multi-line edit inside a dialog, where it would otherwise press
// the default button.
inline constexpr DWORD ES_WANTRETURN = 0x1000;
// Positions are byte offsets into the text; CR LF counts two.
inline constexpr UINT EM_GETSEL = WM_USER + 0;  // returns MAKELONG(start, end)
// Selecting everything is start 0 and end -1, which packs into the halves 0x0000 and 0xFFFF. Each
// half has 16 bits, so 0xFFFF cannot serve as an ordinary end position.
inline constexpr UINT EM_SETSEL = WM_USER + 1;  // lParam MAKELONG(start, end); end -1 = to the end
inline constexpr UINT EM_GETMODIFY = WM_USER + 8;
inline constexpr UINT EM_SETMODIFY = WM_USER + 9;
inline constexpr UINT EM_GETLINECOUNT = WM_USER + 10;
inline constexpr UINT EM_LINEINDEX = WM_USER + 11;   // wParam line (-1: the caret's); -1 if none
inline constexpr UINT EM_LINELENGTH = WM_USER + 17;  // wParam a position in the line
inline constexpr UINT EM_REPLACESEL = WM_USER + 18;
// wParam line; the buffer's first WORD holds its size; no terminator added.
inline constexpr UINT EM_GETLINE = WM_USER + 20;
// The limit counts bytes, so a double-byte character uses two of it and a line break two as well.
// It bounds what the user enters; an edit starts with kDefaultEditLimit.
inline constexpr UINT EM_LIMITTEXT = WM_USER + 21;  // 0: the largest limit the edit takes
inline constexpr UINT EM_CANUNDO = WM_USER + 22;
// There is one level of undo, and undoing stores the opposite edit in its place, so sending this
// twice brings the edit back.
inline constexpr UINT EM_UNDO = WM_USER + 23;
inline constexpr UINT EM_LINEFROMCHAR = WM_USER + 25;  // wParam a position (-1: the caret's)
inline constexpr UINT EM_EMPTYUNDOBUFFER = WM_USER + 29;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
// Comes before the changed text is displayed, and EN_CHANGE after it. A parent that resizes the
// edit to suit its text does so here.
inline constexpr WORD EN_UPDATE = 0x0400;
// Reports that part of an insertion was kept out, by the limit or by the width of a field that
// does not scroll.
inline constexpr WORD EN_MAXTEXT = 0x0501;

// ---- Button --------------------------------------------------------------
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr UINT BM_GETCHECK = WM_USER + 0;
inline constexpr UINT BM_SETCHECK = WM_USER + 1;
inline constexpr UINT BM_GETSTATE = WM_USER + 2;
inline constexpr UINT BM_SETSTATE = WM_USER + 3;
inline constexpr UINT BM_SETSTYLE = WM_USER + 4;
// Zero is also the code a menu choice carries in WM_COMMAND, so the code alone does not prove that
// a button was clicked; the control's handle does.
inline constexpr WORD BN_CLICKED = 0;

// ---- Static --------------------------------------------------------------
inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
// The static types count upwards and are not flags: 3 equals SS_CENTER | SS_RIGHT. Separate the
// type from SS_NOPREFIX and compare it with ==.
inline constexpr DWORD SS_ICON = 0x03;
inline constexpr DWORD SS_BLACKRECT = 0x04;
inline constexpr DWORD SS_GRAYRECT = 0x05;
inline constexpr DWORD SS_WHITERECT = 0x06;
inline constexpr DWORD SS_BLACKFRAME = 0x07;
inline constexpr DWORD SS_GRAYFRAME = 0x08;
inline constexpr DWORD SS_WHITEFRAME = 0x09;
inline constexpr DWORD SS_SIMPLE = 0x0B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
// A real flag, combined with a type by |. It makes & an ordinary character instead of the mark
// that underlines the next letter, which matters for text such as file names.
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr UINT STM_SETICON = WM_USER + 0;
inline constexpr UINT STM_GETICON = WM_USER + 1;

// ---- Dialogs -------------------------------------------------------------
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// Stands in the high word of DM_GETDEFID's result, with the identifier in the low word. Check it
// first, because a result of zero means there is no default button.
inline constexpr LRESULT DC_HASDEFID = 0x534B;
// The DLGC_ values are bits of the answer to WM_GETDLGCODE and may be combined. They tell the
// dialog which keys to leave to the control and what kind of control it is.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// Says that the control understands EM_SETSEL, so the dialog can select its whole text when Tab
// moves the focus there.
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;
// The identifiers start at 1, which leaves 0 free for a MessageBox that could not be shown.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// WM_CTLCOLOR: wParam the control's HDC, LOWORD(lParam) the control,
// HIWORD(lParam) its kind. The parent returns a brush (its value), or 0 for
// the defaults.
inline constexpr WORD CTLCOLOR_MSGBOX = 0;
// One WM_CTLCOLOR serves every kind of control, unlike Win32 with a message for each, so a handler
// has to look at this word before choosing colours.
inline constexpr WORD CTLCOLOR_EDIT = 1;
inline constexpr WORD CTLCOLOR_LISTBOX = 2;
inline constexpr WORD CTLCOLOR_BTN = 3;
inline constexpr WORD CTLCOLOR_DLG = 4;
inline constexpr WORD CTLCOLOR_SCROLLBAR = 5;
inline constexpr WORD CTLCOLOR_STATIC = 6;

// MessageBox
inline constexpr UINT MB_OK = 0x0000;
// An MB_ type is three numbers side by side: buttons in the lowest hex digit, icon in the next,
// default button in the third. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0124; mask with
// 0x000F, 0x00F0 and 0x0F00 to take it apart.
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
// Equal to MB_ICONHAND | MB_ICONQUESTION, so the icon must be compared after masking, not tested
// bit by bit.
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
// Which button is the default one and has the focus when the box opens.
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;

// ---- System colours and metrics ------------------------------------------
inline constexpr int COLOR_SCROLLBAR = 0;
// The colour indexes run from 0 to 20 without a gap, so they can index a table directly. Since 0
// is a real colour (COLOR_SCROLLBAR), it cannot also stand for "none".
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;

// Unlike the colours, the metrics have gaps, for example between 12 and 15 and between 15 and 32;
// a table indexed by them would need filler entries.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXICONSPACING = 38;
inline constexpr int SM_CYICONSPACING = 39;

// Class and window words
inline constexpr int GCW_HBRBACKGROUND = -10;
inline constexpr int GCW_HCURSOR = -12;
inline constexpr int GCW_HICON = -14;
inline constexpr int GWW_HINSTANCE = -6;
inline constexpr int GWW_HWNDPARENT = -8;
inline constexpr int GWW_ID = -12;
// Read this one with GetWindowLong: a style has 32 bits, and a word would lose WS_CHILD,
// WS_VISIBLE and the rest of the upper half.
inline constexpr int GWL_STYLE = -16;

// Stock cursors and icons
inline LPCSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCSTR const IDC_WAIT = MAKEINTRESOURCE(32514);
// The same number as IDC_ARROW; whether LoadIcon or LoadCursor receives it decides what it names.
// These are const and not constexpr because MAKEINTRESOURCE needs a reinterpret_cast, which a
// constant expression does not allow.
inline LPCSTR const IDI_APPLICATION = MAKEINTRESOURCE(32512);

// ---- Structures ----------------------------------------------------------
struct WNDCLASS {
  // The defaults let a caller fill in only what it needs, but the window procedure and the class
  // name start as null and have to be set before RegisterClass.
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

// BeginPaint fills this and EndPaint takes the same one back, so keep it unchanged between the
// two. rcPaint bounds the area that needs drawing.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase = FALSE;
  RECT rcPaint;
};

// WM_GETMINMAXINFO's lParam, filled with the defaults for the window to
// change: its maximised size and place, and the smallest and largest sizes a
// drag of its borders may give it.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// ---- Classes and windows -------------------------------------------------
ATOM RegisterClass(const WNDCLASS* window_class);
BOOL UnregisterClass(LPCSTR class_name, HINSTANCE instance);
// `menu` is the menu of a top-level window, or the child identifier of a
// child window (HMENU(id)).
HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
// Returns whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND window, int command);
// Has a pending WM_PAINT handled at once instead of when the queue runs empty.
void UpdateWindow(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Client coordinates, so left and top are 0 and right and bottom are the width and height.
// GetWindowRect gives screen coordinates and includes the frame.
void GetClientRect(HWND window, RECT* rect);
void GetWindowRect(HWND window, RECT* rect);
void SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);
// Does not count the terminator, while the size given to GetWindowText does: a text of 5 bytes
// needs a buffer of 6.
int GetWindowTextLength(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);

struct WINDOWPLACEMENT {
  // sizeof may name the struct here because default member initialisers are compiled once the type
  // is complete.
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;  // the place the window has, or returns to, when restored
};
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
// Returns the window that had the focus before, so that a caller can give it back.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
HWND GetParent(HWND window);
int GetDlgCtrlID(HWND window);
int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);
// Changes the class and so affects each window of it, not just the one passed in, which only
// identifies the class.
WORD SetClassWord(HWND window, int index, WORD value);
WORD GetClassWord(HWND window, int index);
WORD GetWindowWord(HWND window, int index);
LONG GetWindowLong(HWND window, int index);
BOOL FlashWindow(HWND window, BOOL invert);
BOOL EnumWindows(WNDENUMPROC callback, LPARAM value);
HTASK GetWindowTask(HWND window);
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);
// Converts the point in place. A RECT needs two calls, one for each corner.
void ScreenToClient(HWND window, POINT* point);
void ClientToScreen(HWND window, POINT* point);

// ---- Messages ------------------------------------------------------------
BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last);
// Returns at once, with FALSE when nothing waits, whereas GetMessage blocks. With PM_NOREMOVE the
// message stays queued and will be seen again.
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove);
void WaitMessage();
// Posts the WM_CHAR that belongs to a key press and leaves the message itself alone, so a loop
// calls it before DispatchMessage.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessage(const MSG* message);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled. A pointer in lParam must therefore outlive the caller's
// stack frame; SendMessage waits and has no such need.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// For a subclassed window: passes on to the previous procedure what the new one does not handle.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Painting ------------------------------------------------------------
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
// Marks the area as painted. A WM_PAINT handler that skips BeginPaint and does not validate the
// window gets the message again and again.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
// Each GetDC needs its release; a DC from BeginPaint goes back through EndPaint instead.
int ReleaseDC(HWND window, HDC dc);

// ---- Timers --------------------------------------------------------------
UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT id);

// ---- Scroll bars (window bars and SB_CTL on a scroll bar control) ---------
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND window, int bar, int* minimum, int* maximum);

// ---- Menus ---------------------------------------------------------------
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU GetMenu(HWND window);
BOOL DestroyMenu(HMENU menu);
// The popup at a place of the menu; null when that item opens none.
HMENU GetSubMenu(HMENU menu, int position);
// The item is found by its command in the menu and its popups (MF_BYCOMMAND)
// or by its place in the menu itself (MF_BYPOSITION).
// The previous check state (MF_CHECKED or MF_UNCHECKED), -1 without the item.
int CheckMenuItem(HMENU menu, UINT item, UINT flags);
// MF_ENABLED, MF_GRAYED or MF_DISABLED; the previous one of the three, -1
// without the item. A change to the menu bar shows after DrawMenuBar.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's MF_GRAYED, MF_DISABLED, MF_CHECKED and MF_SEPARATOR flags, a
// popup's MF_POPUP with its item count in the high byte; -1 without the item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
void DrawMenuBar(HWND window);
// The items of a menu (-1 without the menu), an item's command (0 for a
// separator, -1 for a popup or no item), an item's text with its & marker,
// copied whole characters at most size - 1 bytes and its length returned.
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);

// ---- Dialogs -------------------------------------------------------------
int DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure);
// A modeless dialog, closed with DestroyWindow; null when the template is
// missing or the dialog could not be built.
HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure);
// TRUE when the message was for the dialog or its controls and has been
// handled (the dialog manager's keys) or dispatched: the loop then neither
// translates nor dispatches it.
BOOL IsDialogMessage(HWND dialog, MSG* message);
BOOL EndDialog(HWND dialog, int result);
HWND GetDlgItem(HWND dialog, int id);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
// Copies at most size - 1 bytes, never cutting a double-byte character.
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (previous) visible, enabled control of the control's group,
// round from its end to its start; the control itself when it is alone.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Of the buttons first_id to last_id, checks check_id and clears the others.
void CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id);
void CheckDlgButton(HWND dialog, int id, UINT check);  // BM_SETCHECK to the item
UINT IsDlgButtonChecked(HWND dialog, int id);          // BM_GETCHECK of the item
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Message boxes and sounds --------------------------------------------
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void MessageBeep(UINT type);

// ---- The clipboard -------------------------------------------------------
inline constexpr UINT CF_TEXT = 1;
// One window at a time has the clipboard open: FALSE while it is open.
BOOL OpenClipboard(HWND window);
BOOL CloseClipboard();
// Empties the clipboard; FALSE unless it is open.
BOOL EmptyClipboard();
// CF_TEXT only: zero-terminated CP932 text with CR LF line ends in a global
// block, which then belongs to the clipboard (the caller neither frees nor
// uses it again). Returns the block, or a null handle when the clipboard is
// not open, the format is not CF_TEXT or the handle is not a block.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);

// ---- The keyboard ----------------------------------------------------------
// Negative while the key is down: VK_SHIFT, VK_CONTROL, VK_MENU, VK_LBUTTON.
int GetKeyState(int virtual_key);

// ---- Mouse capture and the caret ------------------------------------------
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();
BOOL CreateCaret(HWND window, std::nullptr_t no_bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
// The caret's position in its window's client coordinates.
void GetCaretPos(POINT* point);
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
// Milliseconds the caret stays on, and then off.
UINT GetCaretBlinkTime();
void SetCaretBlinkTime(UINT milliseconds);

// ---- Cursors and icons ---------------------------------------------------
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
// Works on a counter, not a switch: the cursor shows while the count is zero or more, so balance
// each FALSE with a TRUE.
int ShowCursor(BOOL show);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
