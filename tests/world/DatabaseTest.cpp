/*
 * Checks what databases opened as ":memory:" show to other threads and to each other. The tests
 * create table t first, because Count reads that name. Count runs on the calling thread and
 * CountElsewhere runs the same query on a new one, which gives both views of an open transaction.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

#include <unistd.h>

#include "world/Database.h"

namespace {

using namespace std::chrono_literals;

int64_t Count(world::Database& db) { return db.QueryOne("SELECT COUNT(*) FROM t")->Int(0); }

// What another thread reads now, or -1 when it is still waiting after a while.
int64_t CountElsewhere(world::Database& db) {
    auto other = std::async(std::launch::async, [&] { return Count(db); });
    // The limit turns a reader blocked by the open transaction into a wrong count of -1.
    if (other.wait_for(10s) != std::future_status::ready) return -1;
    return other.get();
}

TEST(DatabaseTest, OthersReadTheCommittedStateWhileAWriteIsUnderWayAndTheWriterReadsItsOwn) {
    world::Database db(":memory:");
    db.ExecScript("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
    // A statement that writes goes to the writer even when it is run as a query.
    auto inserted = db.Query("INSERT INTO t (v) VALUES ('committed') RETURNING id");
    ASSERT_EQ(inserted.size(), 1u);
    {
        world::Database::Transaction tx(db);
        db.Execute("INSERT INTO t (v) VALUES ('pending')");
        EXPECT_EQ(Count(db), 2) << "inside the transaction";
        EXPECT_EQ(CountElsewhere(db), 1) << "another thread, meanwhile";
        tx.Commit();
    }
    EXPECT_EQ(CountElsewhere(db), 2) << "another thread, after the commit";
}

TEST(DatabaseTest, InMemoryDatabasesAreSeparateAndLeaveNoFileBehind) {
    // The process id keeps files of other test processes out of the count.
    auto prefix = "velmor-world-" + std::to_string(::getpid()) + "-";
    auto leftovers = [&] {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
            n += e.path().filename().string().rfind(prefix, 0) == 0;
        return n;
    };
    {
        world::Database a(":memory:"), b(":memory:");
        a.ExecScript("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
        a.Execute("INSERT INTO t (v) VALUES ('a')");
        EXPECT_EQ(Count(a), 1);
        // Table t exists only in a, so the query on b must throw.
        EXPECT_THROW(Count(b), world::DatabaseError);
    }
    EXPECT_EQ(leftovers(), 0);
}

}  // namespace
