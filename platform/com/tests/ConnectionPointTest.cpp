/*
 * Exercises connection points from both ends: a Keyboard broadcasts notes to the INoteSink objects
 * advised on it, and Listener sinks record what they hear. Fixture creates the keyboard and finds
 * its point through IConnectionPointContainer, as an outside client would. The tests then advise,
 * play and unadvise, and compare the recorded notes with the connections that existed at each
 * moment. Others cover the enumerators, the lifetime that point and object share, and the
 * AdviseSink and UnadviseSink helpers.
 */
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "platform/com/SinkConnection.h"
#include "platform/com/tests/TestInterfaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct INoteSink : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{6E0B7F2C-2D4A-4C59-8F7E-0A1B2C3D4E5F}");
  virtual void OnNote(int note) = 0;
};

/// An object with one connection point for INoteSink.
class Keyboard final : public com::ComObject<com::ConnectionPointContainerImpl> {
 public:
  explicit Keyboard(bool* destroyed) : m_destroyed(destroyed) {}
  ~Keyboard() override { *m_destroyed = true; }
  void Play(int note) {
    m_notes.Broadcast([&](INoteSink* sink) { sink->OnNote(note); });
  }

 private:
  // The point lives inside the keyboard and is given a reference to it, so a client holding only
  // the point has to keep the whole keyboard alive.
  com::ConnectionPoint<INoteSink> m_notes{*this};
  bool* m_destroyed;
};

/// A sink that records the notes it hears and runs an action on each.
class Listener final : public com::ComObject<INoteSink> {
 public:
  void OnNote(int note) override {
    heard.push_back(note);
    // Runs after the note is stored, so a sink that disconnects itself in the action has still
    // recorded the note that triggered it.
    if (onNote) onNote();
  }
  std::vector<int> heard;
  std::function<void()> onNote;
};

struct Fixture {
  // Declared before the keyboard because members are destroyed in reverse order: the keyboard's
  // destructor writes this flag, which must still exist then.
  bool destroyed = false;
  com::ComPtr<Keyboard> keyboard = com::MakeObject<Keyboard>(&destroyed);
  com::ComPtr<IConnectionPoint> point;
  Fixture() {
    com::ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(keyboard.As(container), S_OK);
    EXPECT_EQ(container->FindConnectionPoint(INoteSink::kIid, point.Put()), S_OK);
  }
  DWORD Advise(Listener* sink) {
    DWORD cookie = 0;
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
    // used in a function that returns one. If the call fails, the test goes on with whatever the
    // cookie holds.
    EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
    return cookie;
  }
};

} // namespace

TEST(ConnectionPoint, AdviseBroadcastUnadvise) {
  Fixture f;
  IID iid{};
  ASSERT_EQ(f.point->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, INoteSink::kIid);
  com::ComPtr<IConnectionPointContainer> back;
  ASSERT_EQ(f.point->GetConnectionPointContainer(back.Put()), S_OK);
  EXPECT_EQ(static_cast<void*>(back.Get()),
            static_cast<void*>(static_cast<IConnectionPointContainer*>(f.keyboard.Get())));

  auto a = com::MakeObject<Listener>();
  auto b = com::MakeObject<Listener>();
  const DWORD ca = f.Advise(a.Get());
  const DWORD cb = f.Advise(b.Get());
  EXPECT_NE(ca, 0u);
  EXPECT_NE(ca, cb);
  f.keyboard->Play(60);
  EXPECT_EQ(f.point->Unadvise(ca), S_OK);
  // A cookie is good for one Unadvise; using it again reports that there is no such connection.
  EXPECT_EQ(f.point->Unadvise(ca), CONNECT_E_NOCONNECTION);
  f.keyboard->Play(62);
  EXPECT_EQ(a->heard, (std::vector<int>{60}));
  EXPECT_EQ(b->heard, (std::vector<int>{60, 62}));

  // Starts at a nonzero value so that the check for 0 proves the failed Advise wrote the cookie.
  // Counter is a valid COM object but does not offer INoteSink, hence the refusal.
  DWORD cookie = 99;
  auto notASink = com::MakeObject<comtest::Counter>();
  EXPECT_EQ(f.point->Advise(notASink.Get(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(f.point->Advise(nullptr, &cookie), E_POINTER);
  com::ComPtr<IConnectionPoint> none;
  com::ComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(f.keyboard.As(container), S_OK);
  EXPECT_EQ(container->FindConnectionPoint(comtest::ICounter::kIid, none.Put()),
            CONNECT_E_NOCONNECTION);
}

TEST(ConnectionPoint, SinksMayUnadviseDuringBroadcast) {
  Fixture f;
  auto first = com::MakeObject<Listener>();
  auto second = com::MakeObject<Listener>();
  auto third = com::MakeObject<Listener>();
  const DWORD c1 = f.Advise(first.Get());
  const DWORD c2 = f.Advise(second.Get());
  f.Advise(third.Get());
  // The first sink drops itself and the second one, which has not been called yet, and
  // advises a new sink that must wait for the next broadcast.
  auto late = com::MakeObject<Listener>();
  // After the first Unadvise the connection's reference to this sink is gone, yet the lambda,
  // which the sink itself stores, goes on using its captures. Broadcast therefore has to hold the
  // sink until the call returns.
  first->onNote = [&] {
    EXPECT_EQ(f.point->Unadvise(c1), S_OK);
    EXPECT_EQ(f.point->Unadvise(c2), S_OK);
    f.Advise(late.Get());
  };
  first = nullptr; // only the connection holds the first sink now
  // Note 1 reaches first, which removes itself and second and adds late; third still hears it.
  // Note 2 reaches third and late only.
  f.keyboard->Play(1);
  f.keyboard->Play(2);
  EXPECT_TRUE(second->heard.empty());
  EXPECT_EQ(third->heard, (std::vector<int>{1, 2}));
  EXPECT_EQ(late->heard, (std::vector<int>{2}));
}

TEST(ConnectionPoint, EnumeratesConnectionsAndPoints) {
  Fixture f;
  auto a = com::MakeObject<Listener>();
  auto b = com::MakeObject<Listener>();
  const DWORD ca = f.Advise(a.Get());
  const DWORD cb = f.Advise(b.Get());

  com::ComPtr<IEnumConnections> connections;
  ASSERT_EQ(f.point->EnumConnections(connections.Put()), S_OK);
  EXPECT_EQ(f.point->Unadvise(ca), S_OK) << "the enumeration is a snapshot";
  CONNECTDATA data[3];
  ULONG fetched = 0;
  // Three were asked for and two are left, so the result is S_FALSE with fetched at 2; the entries
  // handed over are valid although the call came up short.
  EXPECT_EQ(connections->Next(3, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(data[0].dwCookie, ca);
  EXPECT_EQ(data[1].dwCookie, cb);
  EXPECT_EQ(static_cast<void*>(data[1].pUnk), static_cast<void*>(static_cast<INoteSink*>(b.Get())));
  // Next hands out each pUnk with a reference that belongs to the caller. Without this loop the
  // sinks would leak.
  for (ULONG i = 0; i < fetched; ++i) data[i].pUnk->Release();
  // The count pointer may be null only when a single item is asked for, because the result code
  // alone then tells whether it was delivered. For two items the same null is an invalid argument.
  EXPECT_EQ(connections->Next(1, data, nullptr), S_FALSE);
  EXPECT_EQ(connections->Next(2, data, nullptr), E_INVALIDARG);

  ASSERT_EQ(connections->Reset(), S_OK);
  EXPECT_EQ(connections->Skip(1), S_OK);
  com::ComPtr<IEnumConnections> clone;
  // A clone starts at the position of its source, not at the beginning: after Reset and Skip(1)
  // its first item is the second connection, and nothing remains to skip after that.
  ASSERT_EQ(connections->Clone(clone.Put()), S_OK);
  ASSERT_EQ(clone->Next(1, data, &fetched), S_OK);
  EXPECT_EQ(data[0].dwCookie, cb);
  data[0].pUnk->Release();
  EXPECT_EQ(clone->Skip(1), S_FALSE);

  com::ComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(f.keyboard.As(container), S_OK);
  com::ComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(container->EnumConnectionPoints(points.Put()), S_OK);
  IConnectionPoint* found[2] = {};
  ASSERT_EQ(points->Next(2, found, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(found[0], f.point.Get());
  found[0]->Release();
}

TEST(ConnectionPoint, HeldPointKeepsItsObjectAlive) {
  bool destroyed = false;
  com::ComPtr<IConnectionPoint> point;
  {
    com::ComPtr<Keyboard> keyboard = com::MakeObject<Keyboard>(&destroyed);
    com::ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(keyboard.As(container), S_OK);
    ASSERT_EQ(container->FindConnectionPoint(INoteSink::kIid, point.Put()), S_OK);
  }
  EXPECT_FALSE(destroyed);
  auto sink = com::MakeObject<Listener>();
  DWORD cookie = 0;
  EXPECT_EQ(point->Advise(sink.Get(), &cookie), S_OK);
  // The last reference to the point takes the keyboard with it, even though a sink is still
  // connected. A connection holds the sink, not the other way round, so no cycle keeps the two
  // alive.
  point = nullptr;
  EXPECT_TRUE(destroyed);
}

TEST(SinkConnection, AdvisesAndUnadvisesThroughTheContainer) {
  Fixture f;
  com::ComPtr<Listener> listener = com::MakeObject<Listener>();
  DWORD cookie = 0;
  ASSERT_EQ(com::AdviseSink(f.keyboard.Get(), INoteSink::kIid, listener.Get(), &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  f.keyboard->Play(60);
  EXPECT_EQ(com::UnadviseSink(f.keyboard.Get(), INoteSink::kIid, cookie), S_OK);
  f.keyboard->Play(62);
  EXPECT_EQ(listener->heard, std::vector<int>{60});
  EXPECT_EQ(com::UnadviseSink(f.keyboard.Get(), INoteSink::kIid, cookie), CONNECT_E_NOCONNECTION);

  DWORD untouched = 7;
  // The failures come from different steps: the keyboard has no point for IID_IUnknown, a Listener
  // is no connection point container, and a null sink is refused. None of them may write the
  // caller's cookie, which stays 7.
  EXPECT_EQ(com::AdviseSink(f.keyboard.Get(), IID_IUnknown, listener.Get(), &untouched),
            CONNECT_E_NOCONNECTION);
  EXPECT_EQ(com::AdviseSink(listener.Get(), INoteSink::kIid, listener.Get(), &untouched),
            E_NOINTERFACE);
  EXPECT_EQ(com::AdviseSink(f.keyboard.Get(), INoteSink::kIid, nullptr, &untouched), E_POINTER);
  EXPECT_EQ(untouched, 7u);
}
