/*
 * Checks the order in which Event runs its handlers and how adding, removing and throwing affect a
 * raise. Handlers are registered under an object, as a member function or a lambda, and write to a
 * shared journal that the tests compare line by line. Changes made during a raise take effect in
 * the next one.
 */
#include "engine/core/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using testing::ElementsAre;

namespace {

struct Listener {
    explicit Listener(std::vector<std::string>& j, std::string n) : journal(&j), name(std::move(n)) {}
    void OnValue(int value) { journal->push_back(name + std::to_string(value)); }
    // A second method on the same object, to show that Remove matches the method as well as the
    // object.
    void OnOther(int value) { journal->push_back(name + "other" + std::to_string(value)); }
    std::vector<std::string>* journal;
    std::string name;
};

TEST(EventTest, DoubleAddRunsTwiceAndRemoveTakesTheLastOccurrence) {
    std::vector<std::string> journal;
    Listener a(journal, "a"), b(journal, "b");
    engine::Event<int> event;
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnOther);
    event.Invoke(1);
    EXPECT_THAT(journal, ElementsAre("a1", "b1", "a1", "aother1"));

    journal.clear();
    event.Remove(&a, &Listener::OnValue);  // the third registration goes, not the first
    event.Remove(&b, &Listener::OnOther);  // never added: nothing happens
    event.Invoke(2);
    // The order tells which entry went: had the first one been removed, this would read b2, a2,
    // aother2.
    EXPECT_THAT(journal, ElementsAre("a2", "b2", "aother2"));
}

TEST(EventTest, ARaiseRunsTheHandlersPresentWhenItBegan) {
    std::vector<std::string> journal;
    Listener late(journal, "late");
    engine::Event<int> event;
    struct SelfRemover {
        engine::Event<int>* event;
        Listener* late;
        std::vector<std::string>* journal;
        void OnValue(int) {
            journal->push_back("remover");
            // The list changes while Invoke is going through it. The running raise must still
            // reach "after" and must not call "late", which joins at the end for the next raise.
            event->Remove(this, &SelfRemover::OnValue);
            event->Add(late, &Listener::OnValue);
        }
    } remover{&event, &late, &journal};
    Listener after(journal, "after");
    event.Add(&remover, &SelfRemover::OnValue);
    event.Add(&after, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_THAT(journal, ElementsAre("remover", "after1"));
    journal.clear();
    event.Invoke(2);
    EXPECT_THAT(journal, ElementsAre("after2", "late2"));
}

TEST(EventTest, AThrowingHandlerStopsTheRaiseAndReachesTheRaiser) {
    std::vector<std::string> journal;
    Listener after(journal, "after");
    engine::Event<int> event;
    // The journal's address serves just as the key for this lambda.
    event.Add(&journal, [](int) { throw std::runtime_error("handler failed"); });
    event.Add(&after, &Listener::OnValue);
    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    EXPECT_TRUE(journal.empty());
    // A lambda has no method to name, so it is removed by its key alone. The raise after it shows
    // that the exception left the event usable.
    event.Remove(&journal);
    event.Invoke(3);
    EXPECT_THAT(journal, ElementsAre("after3"));
}

}  // namespace
