set(test_filter "-GlAtExit.*")
