"""The technician: the player character's skinned body and the people's animations (see person.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import person  # noqa: E402

person.build("Technician", person.tech.TECHNICIAN_LOOK, person.tech.CLIPS)
