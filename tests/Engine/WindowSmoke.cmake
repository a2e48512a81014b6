# The game's window under a virtual X display: opens, runs 30 frames, closes with exit code 0.
# Only where xvfb-run is installed (apt-get install -y xvfb xauth); included from
# tests/CMakeLists.txt after the `fakeout` target exists.
find_program(FAKEOUT_XVFB_RUN xvfb-run)
if(FAKEOUT_XVFB_RUN AND TARGET fakeout)
  add_test(NAME WindowSmoke.GameWindowOpensAndClosesUnderXvfb
           COMMAND ${FAKEOUT_XVFB_RUN} -a $<TARGET_FILE:fakeout> --frames 30)
  # The test presets choose SDL's dummy video driver; this test wants the real X11 one.
  set_tests_properties(WindowSmoke.GameWindowOpensAndClosesUnderXvfb PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;FAKEOUT_PREFS_DIR=${CMAKE_CURRENT_BINARY_DIR}/window-smoke-prefs"
    TIMEOUT 120)
endif()
