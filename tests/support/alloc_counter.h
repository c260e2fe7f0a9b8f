#pragma once
// Counts heap allocations (every form of operator new) made on this thread while a counter is
// alive. Link the test program with `test_alloc_counter`, which replaces the global operators.
//
//   testsupport::AllocationCounter counter;
//   ...steady-state work...
//   EXPECT_EQ(counter.count(), 0);
namespace testsupport {

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long count() const;
    // Stops counting early; count() keeps the total.
    void Stop();

  private:
    long start_;
    long stopped_ = -1;
};

}  // namespace testsupport
