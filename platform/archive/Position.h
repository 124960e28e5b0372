#pragma once
// POSITION: the framework collections' opaque cursor (null: before the first or past the last
// element). A position stays valid until its own element is removed.

struct PositionTag;
using POSITION = PositionTag*;
