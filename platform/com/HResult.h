/*
 * Defines a signed 32-bit result type, two tests on its sign, and named codes grouped by the area
 * that reports them. Failure codes have the top bit set, so they are spelled in unsigned
 * hexadecimal and go through MakeHResult to become negative, while success codes are zero or
 * positive and need no conversion. SUCCEEDED and FAILED look at the sign alone, so telling one
 * success or one failure from another takes a comparison with a name.
 */
#pragma once
// HRESULT and the result codes that the components return across their borders.

#include "platform/com/WinTypes.h"

using HRESULT = std::int32_t;

/// Builds a code from its unsigned 32-bit spelling (0x80004005 and the like).
constexpr HRESULT MakeHResult(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

// Zero and positive codes both pass, so S_FALSE counts as success; code that needs a yes or no
// must compare with S_OK instead.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
// MakeHResult(0x80004005) is -2147467259, so FAILED(E_FAIL) is true.
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

inline constexpr HRESULT S_OK = 0;
// A success that means "no", as when ModuleCanUnload still finds a live object or a held lock.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
inline constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
inline constexpr HRESULT E_ABORT = MakeHResult(0x80004004);
inline constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
// In the 0x8007 codes the low 16 bits hold a Win32 error number: 0x80070005 carries error 5 and
// 0x80070057 carries 87.
inline constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005);
inline constexpr HRESULT E_HANDLE = MakeHResult(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);

inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
inline constexpr HRESULT REGDB_E_READREGDB = MakeHResult(0x80040150);
inline constexpr HRESULT CO_E_NOTINITIALIZED = MakeHResult(0x800401F0);
inline constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3);
inline constexpr HRESULT CO_E_IIDSTRING = MakeHResult(0x800401F4);
inline constexpr HRESULT CO_E_DLLNOTFOUND = MakeHResult(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9);
inline constexpr HRESULT CO_E_OBJNOTREG = MakeHResult(0x800401FB);
inline constexpr HRESULT RPC_E_CHANGED_MODE = MakeHResult(0x80010106);
// Has the same value as CONNECT_E_ADVISELIMIT, so the meaning depends on which call returned it,
// and one switch cannot have both names as cases.
inline constexpr HRESULT SELFREG_E_CLASS = MakeHResult(0x80040201);

inline constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHResult(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = MakeHResult(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResult(0x80040202);

inline constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHResult(0x80030001);
inline constexpr HRESULT STG_E_FILENOTFOUND = MakeHResult(0x80030002);
inline constexpr HRESULT STG_E_PATHNOTFOUND = MakeHResult(0x80030003);
inline constexpr HRESULT STG_E_ACCESSDENIED = MakeHResult(0x80030005);
inline constexpr HRESULT STG_E_INVALIDHANDLE = MakeHResult(0x80030006);
inline constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MakeHResult(0x80030008);
inline constexpr HRESULT STG_E_INVALIDPOINTER = MakeHResult(0x80030009);
inline constexpr HRESULT STG_E_WRITEFAULT = MakeHResult(0x8003001D);
inline constexpr HRESULT STG_E_READFAULT = MakeHResult(0x8003001E);
inline constexpr HRESULT STG_E_SHAREVIOLATION = MakeHResult(0x80030020);
inline constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHResult(0x80030050);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHResult(0x80030057);
inline constexpr HRESULT STG_E_MEDIUMFULL = MakeHResult(0x80030070);
inline constexpr HRESULT STG_E_INVALIDNAME = MakeHResult(0x800300FC);
inline constexpr HRESULT STG_E_INVALIDFLAG = MakeHResult(0x800300FF);
inline constexpr HRESULT STG_E_UNKNOWN = MakeHResult(0x800300FD);
inline constexpr HRESULT STG_E_REVERTED = MakeHResult(0x80030102);
inline constexpr HRESULT STG_E_CANTSAVE = MakeHResult(0x80030103);
inline constexpr HRESULT STG_E_OLDFORMAT = MakeHResult(0x80030104);
inline constexpr HRESULT STG_E_INVALIDHEADER = MakeHResult(0x800300FB); // not a compound file
inline constexpr HRESULT STG_E_DOCFILECORRUPT = MakeHResult(0x80030109);
// A positive code, so SUCCEEDED accepts it; it fits the signed type without MakeHResult.
inline constexpr HRESULT STG_S_CONVERTED = 0x00030200;

inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
inline constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000A);
inline constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008);
inline constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000B);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHResult(0x8002000D);
