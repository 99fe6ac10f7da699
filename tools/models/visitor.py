"""A walking customer: the technician's build in other colours (see person.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import person  # noqa: E402

person.build("Visitor", person.tech.VISITOR_LOOK)
