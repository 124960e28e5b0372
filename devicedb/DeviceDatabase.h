#pragma once
// The item-tree contract of the device and voice databases: the item record, its value block,
// the kind and value codes, and the interfaces that every database, its pages and its clients
// share. Header only: clients (the song document, the mixer) include it and create a database
// by class id without linking any database code.
//
// Records live in memory only; their fields keep the contract's order, and the fields that
// hold a pointer or a handle are pointer-sized.
//
// Ownership: names and byte buffers that a database hands out are task memory (CoTaskMemAlloc)
// and belong to the receiver, except records held by an IDatabaseItemList, which the list owns.
// An icon handed out belongs to the receiver, who frees it with DestroyIcon.

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include "platform/sys/Icon.h"
#include "player/PlayerContract.h"

#include <cstddef>

// ---- Kind word bits (DatabaseItem::kind) ----------------------------------------------------
inline constexpr DWORD DBK_DESCRIBE = 0x1;      ///< describe the tree item itself
inline constexpr DWORD DBK_ICON = 0x2;          ///< an icon is wanted / the item has one
inline constexpr DWORD DBK_DRUM = 0x4;          ///< the patch is a kit, named by drumKey
inline constexpr DWORD DBK_DEVICE = 0x100;      ///< the device list
inline constexpr DWORD DBK_VOICES = 0x200;      ///< the voices of a device
inline constexpr DWORD DBK_CONTROLLERS = 0x400; ///< the controllers of a device
inline constexpr DWORD DBK_SYSEX_TEMPLATES = 0x800;  ///< the sysex templates of a device
inline constexpr DWORD DBK_CUSTOM = 0x10000;    ///< the device belongs to a custom database
inline constexpr DWORD DBK_DRUM_DEVICE = 0x40000;    ///< the device is a drum device

// ---- Value flags (ItemValue::flags) ---------------------------------------------------------
inline constexpr DWORD DBV_EMPTY = 0x1;          ///< the empty value a document falls back to
inline constexpr DWORD DBV_NRPN = 0x2;           ///< d0 d1 parameter MSB LSB, d2 d3 data
inline constexpr DWORD DBV_RPN = 0x4;            ///< as DBV_NRPN
inline constexpr DWORD DBV_PATCH = 0x8;          ///< d0 bank MSB, d1 bank LSB, d2 program
inline constexpr DWORD DBV_CONTROL_CHANGE = 0x100;   ///< d0 controller, d1 value
inline constexpr DWORD DBV_SYSEX = 0x10000;      ///< buffer: a message without F0, with F7
inline constexpr DWORD DBV_TEXT = 0x100000;      ///< buffer: byte 1, then the characters
/// A value with any of these bits owns a byte buffer (length, data.buffer).
inline constexpr DWORD DBV_BUFFER_MASK = 0x1F0000;
/// The bits whose buffer an item list frees with its records.
inline constexpr DWORD DBV_LIST_OWNED_MASK = 0x3F0000;

/// Success: the returned name was made from the item's numbers (no table names it).
inline constexpr HRESULT S_DBITEM_GENERATED = 0x00040064;

struct IDatabaseItemPatch;

/// The four data bytes of a value, or the byte buffer of a buffer value.
union ItemData {
  BYTE bytes[4];
  BYTE* buffer;
};

/// The value an item carries or the user chose; also a database's current value.
struct ItemValue {
  DWORD flags = 0;
  DWORD reserved0 = 0;
  IDatabaseItemPatch* detail = nullptr;  ///< range object of listed RPN/NRPN records
  BYTE reserved1[28] = {};
  DWORD length = 0;                      ///< bytes in the buffer (buffer values only)
  ItemData data{};
  BYTE reserved2[16] = {};

  /// True when the value owns a byte buffer.
  bool HasBuffer() const { return (flags & DBV_BUFFER_MASK) != 0; }
};

/// One item of the tree or one value to name.
struct DatabaseItem {
  GUID id{};           ///< the device (all zero: the root)
  DWORD kind = 0;      ///< kind word, DBK_ bits
  tagMPID eventId{};   ///< the song event whose value is asked about, else zero
  ItemValue value;
  LONG drumKey = 0;    ///< note number for DBK_DRUM
  OLECHAR* name = nullptr;  ///< task-memory wide name, freed by the receiver
  HICON icon = nullptr;     ///< owned by the receiver (DestroyIcon)
};

/// An ordered list of records with opaque positions (null ends a walk). The list owns its
/// records; a copied record shares their pointers and stays valid while the list lives.
struct IDatabaseItemList : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{EB2384F4-EA97-4D6F-9B2B-28EBE37FF4F0}");
  using POSITION = void*;
  /// The first record's position, null for an empty list. E_INVALIDARG for a null output.
  virtual HRESULT GetHeadPosition(POSITION* position) = 0;
  /// Copies the record at *position and moves to the next (null after the last).
  virtual HRESULT GetNext(POSITION* position, DatabaseItem* item) = 0;
  /// Copies the record at *position and moves to the previous (null before the first).
  virtual HRESULT GetPrev(POSITION* position, DatabaseItem* item) = 0;
  /// Copies the record at `position`.
  virtual HRESULT GetAt(POSITION position, DatabaseItem* item) = 0;

 protected:
  ~IDatabaseItemList() = default;
};

/// Range and default of a listed RPN or NRPN controller.
struct IDatabaseItemPatch : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{C73C3697-6F15-49B0-8845-6DB66E0C7D50}");
  virtual HRESULT GetPatch(SHORT* rangeMin, SHORT* rangeMax, SHORT* defaultValue) = 0;
  /// 1 when the controller uses the data entry LSB, else 0.
  virtual HRESULT GetFlag(BYTE* useDataLsb) = 0;

 protected:
  ~IDatabaseItemPatch() = default;
};

/// A database: the tree of devices, voices, controllers and system exclusive messages.
/// Apartment-bound: called on its creator's UI thread.
struct IDeviceDatabase : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{1EB48FE0-884F-48E2-AFCD-E69A83399B91}");
  /// Keeps `site` (may be null) and loads. E_FAIL when loading fails.
  virtual HRESULT Initialize(IUnknown* site) = 0;
  /// Ends every custom database it created and releases the site.
  virtual HRESULT Terminate() = 0;
  /// Names the tree item (DBK_DESCRIBE) or the value in the record.
  virtual HRESULT GetItemInfo(DatabaseItem* item) = 0;
  /// The page class and the object to hand it for the item's list kind.
  virtual HRESULT GetItemPage(DatabaseItem* item, CLSID* page, IUnknown** object) = 0;
  /// Makes the item current (and its value, for a list kind other than the device list).
  virtual HRESULT SelectItem(DatabaseItem* item) = 0;
  /// The database's current choice for the item's kind.
  virtual HRESULT GetItemText(DatabaseItem* item) = 0;
  /// The devices (DBK_DEVICE) or a device's controllers (DBK_CONTROLLERS).
  virtual HRESULT EnumChildren(DatabaseItem* item, IDatabaseItemList** list) = 0;

 protected:
  ~IDeviceDatabase() = default;
};

/// The private link from a database's pages to its document: GetSelf stores the document's
/// address (no reference). Each server has its own interface id over this shape.
struct IDatabaseSelfShape : IUnknown {
  virtual HRESULT GetSelf(void** self) = 0;

 protected:
  ~IDatabaseSelfShape() = default;
};

/// The device database manager's IDatabaseSelf.
struct IDatabaseSelf : IDatabaseSelfShape {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{A2178E73-2995-4341-85C7-6DB685A90373}");

 protected:
  ~IDatabaseSelf() = default;
};

/// The class of the device database manager.
inline constexpr CLSID CLSID_DatabaseManager =
    com::GuidLiteral("{5D0C8500-0E41-42EE-A7D9-22E7EB60E232}");

/// The device id under which the default MIDI port's voices are named.
inline constexpr GUID kDefaultPortDeviceId =
    com::GuidLiteral("{16CF3150-90FF-418D-9320-0F6E0E394B21}");

/// Registry key (HKEY_LOCAL_MACHINE) listing the database managers, one subkey per class id.
inline constexpr const char* kDatabaseManagerKey = "Software\\Corvane\\Zolm\\DatabaseManager";
/// Registry key (HKEY_LOCAL_MACHINE) listing the custom databases and their devices.
inline constexpr const char* kCustomDatabaseKey = "Software\\Corvane\\Zolm\\CustomDB";
