/*
 * Checks shared objects on the client side alone. Requests to set them up are refused without a
 * packet being sent, yet the objects keep their arguments and can be looked up. What a back-end
 * would report is injected as channel events, which confirm objects, add or remove them and bring
 * field values. The tests then compare the journal, above all the order in which a tree of objects
 * is taken down.
 */
#include "tests/netlib/api/in_scene.h"

namespace korvo::test {
namespace {

class SharedObjects : public InScene {
 protected:
  // The result of the request is ignored on purpose: it fails here, but the object has its name
  // and parent all the same.
  CSHandle Named(const char* name, CSHandle parent = 0) {
    const CSHandle object = csShObjectCreate(session);
    csShObjectReqInit(parent, object, name, 2, 1, 1);
    return object;
  }

  /** An object as it would be if a back-end had confirmed it. */
  CSHandle Confirmed(const char* name, uint32_t id) {
    const CSHandle object = Named(name);
    // Ties the local handle to an id. Later injected events name the object, or the parent of a
    // new one, by that id.
    Inject(CHNEVT_SHOBJECT_INIT, chnShObjectInit{0, object, id, 3, true});
    journal.Take();
    return object;
  }
};

TEST_F(SharedObjects, KeepTheirArgumentsButNeverReachTheWire) {
  const uint32_t packetsBefore = chnsessFromHandle(net())->sent.packets;
  const CSHandle door = csShObjectCreate(session);
  EXPECT_EQ(csShObjectReqInit(0, door, "door", 2, 0, 0), -1);
  EXPECT_EQ(csShObjectReqInit(0, door, "door", 5, 0, 1), -1);
  EXPECT_EQ(csShObjectReqInit(0, door, "door", 4, 2, 1), -1);
  EXPECT_EQ(csShObjectReqInit(door, csShObjectCreate(session), "knob", 2, 0, 0), -1);
  EXPECT_EQ(csShFieldReqInit(door, "open"), -1);
  EXPECT_EQ(csShObjectReqLock(door, 0, 0), -1);
  EXPECT_EQ(chnsessFromHandle(net())->sent.packets, packetsBefore);
  // Longer than a request's 30'000, to show that a refused request does not time out as well. The
  // journal holds one exception for each of the six refused calls, in call order.
  network.RunFor(31'000);
  EXPECT_THAT(journal.Take(),
              ElementsAre("Exception csShObjectReqInit -720", "Exception csShObjectReqInit -104",
                          "Exception csShObjectReqInit -101", "Exception csShObjectReqInit -106",
                          "Exception csShFieldReqInit -106", "Exception csShObjectReqLock -106"));
  // The values are those of the third call. The second was turned down for its argument 5 and left
  // no trace.
  EXPECT_EQ(csShObjectGetLifetime(door), 4);
  EXPECT_EQ(csShObjectIsSubscribed(door), 1);

  const CSHandle second = Named("door");
  // A last argument of 1 starts the search afresh and 0 goes on from the last find: first door,
  // then its namesake, then none.
  EXPECT_EQ(csShObjectLookup(session, "door", 1), door);
  EXPECT_EQ(csShObjectLookup(session, "door", 0), second);
  EXPECT_EQ(csShObjectLookup(session, "door", 0), 0);
  EXPECT_EQ(csShObjectLookupChild(session, door, "door", 1), 0);
}

TEST_F(SharedObjects, ATreeGoesChildrenFirstAndBoundObjectsOutliveTheirParents) {
  const CSHandle house = Confirmed("house", 1), shed = Confirmed("shed", 9);
  // Room hangs under house, and lamp and cat under room. Of these, cat alone carries the flag that
  // lets it outlive its parent.
  Inject(CHNEVT_SHOBJECT_NEW, chnShObjectNew{net(), 1, 2, ada.id(), 2, false, "room"});
  Inject(CHNEVT_SHOBJECT_NEW, chnShObjectNew{net(), 2, 3, 0, 2, false, "lamp"});
  Inject(CHNEVT_SHOBJECT_NEW, chnShObjectNew{net(), 2, 4, 0, 2, true, "cat"});
  const CSHandle roof = Named("roof", house);
  EXPECT_EQ(csShObjectWhoCreated(csShObjectGetNextObject(roof)), csSessionGetMyAvatar(session));
  EXPECT_EQ(csShObjectGetNofChildren(house), 3);
  csShObjectReqInit(shed, roof, "roof", 2, 0, 1);
  EXPECT_EQ(csGetLastError(roof), CSErrShLinkedElsewhere);
  journal.Take();

  // Removing room takes lamp first, while cat moves up and is found beside roof.
  Inject(CHNEVT_SHOBJECT_GONE, chnShObjectGone{net(), 2});
  EXPECT_THAT(journal.Take(), ElementsAre("ShObjectPreDelete lamp", "ShObjectPreDelete room"));
  EXPECT_STREQ(csShObjectGetName(csShObjectGetNextObject(roof)), "cat");
  // Shed is missing from the journal below: an object that the host deletes itself is not
  // announced.
  csShObjectDelete(shed);
  ada.LeaveScene();
  EXPECT_THAT(journal.Take("Sh"),
              ElementsAre("ShObjectPreDelete roof", "ShObjectPreDelete cat", "ShObjectPreDelete house"));
}

TEST_F(SharedObjects, OfValuesThatCameBeforeTheirFieldOnlyTheNewestIsDelivered) {
  const CSHandle door = Confirmed("door", 1);
  std::vector<std::string> values;
  // The value is copied inside the handler because it is gone afterwards, as the later read of 0
  // shows.
  journal.On(CSEvtShFieldChanged,
             [&](CSHandle field) { values.push_back(BufferOf(csShFieldGetValue(field))); });
  // Values arrive out of order and before their field is known. Of 2, 5 and 3 the newest, 5, is
  // kept; the field's own value 1 and the later 4 are older and are dropped.
  for (const uint32_t sequence : {2, 5, 3}) {
    Inject(CHNEVT_SHFIELD_CHANGED,
           chnShFieldValue{net(), 1, 7, 0, sequence, "", "value " + std::to_string(sequence)});
  }
  Inject(CHNEVT_SHFIELD_NEW, chnShFieldValue{net(), 1, 7, 0, 1, "open", "value 1"});
  network.RunFor(6'000);
  Inject(CHNEVT_SHFIELD_CHANGED, chnShFieldValue{net(), 1, 7, 0, 4, "", "stale"});
  EXPECT_THAT(values, ElementsAre("value 5"));
  EXPECT_EQ(csShFieldGetValue(csShFieldLookup(door, "open")), 0);
  EXPECT_EQ(csShObjectGetNofFields(door), 1);
  ada.LeaveScene();
  EXPECT_THAT(journal.Take("Sh"), ElementsAre("ShFieldNew open", "ShFieldChanged open",
                                              "ShFieldPreDelete open", "ShObjectPreDelete door"));
}

}  // namespace
}  // namespace korvo::test
