"""The customer: the same skeleton as the technician, another build and clothes (see person.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import person  # noqa: E402

person.build("Customer", person.tech.CUSTOMER_LOOK)
