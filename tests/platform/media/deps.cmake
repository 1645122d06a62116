# The movie layer's tests also run under the media label.
list(APPEND test_labels media)
