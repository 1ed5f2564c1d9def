# Orca's preferences for the screen reader's test runs: no speech server (Orca then only
# logs what it would say; its own one talks to speech-dispatcher, which needs a sound card),
# no sounds, and a debug log written line by line, so that a run can wait for what Orca
# said.
from orca import debug, settings

settings.speechServerFactory = None
settings.speechFactoryModules = []
settings.enableSound = False
if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
