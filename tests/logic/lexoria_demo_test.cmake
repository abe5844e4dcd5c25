# The engine against the stand-in in demo mode (Tesseract and Apertium read and
# translate a picture drawn by the test).
sunmere_add_test(lexoria_demo_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/lexoria_demo_test.cpp
                 ENVIRONMENT SUNMERE_STANDIN_DEMO=1)
target_link_libraries(lexoria_demo_test PRIVATE gdi32)
